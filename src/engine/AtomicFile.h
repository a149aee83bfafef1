#pragma once
// Every file the game writes goes through here: a temporary file in the same
// folder, flushed and synced, renamed over the target, then the folder
// synced — a crash at any instant leaves either the old or the new file.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace mk {

// Returns an error message, or nothing on success.
std::optional<std::string> WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes);
std::optional<std::string> WriteFileAtomic(const std::string& path, std::string_view text);
// Whole file, or nothing when it is missing or unreadable (error says which).
std::optional<std::vector<uint8_t>> ReadFileBytes(const std::string& path, std::string* error = nullptr);
bool FileExists(const std::string& path);

}  // namespace mk
