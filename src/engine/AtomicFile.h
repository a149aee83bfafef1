#pragma once
// Every file the game writes goes through here: a temporary file of its own
// in the same folder, synced, renamed over the target, then the folder
// synced — a crash at any instant leaves either the old or the new file, and
// two writers of one file (a second game, a tool) each replace it whole.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

// Returns an error message naming the path, or nothing on success. No
// temporary file is left behind by a write that returns.
std::optional<std::string> WriteFileAtomic(const std::string& path, std::span<const uint8_t> bytes);
std::optional<std::string> WriteFileAtomic(const std::string& path, std::string_view text);

// A write killed before its rename (power cut, SIGKILL) leaves its temporary
// file. This removes every such file in `dir` whose writer is gone (a writer
// holds a lock on its temporary file until the rename), leaving the ones of
// a live writer alone. Returns the names removed.
std::vector<std::string> RemoveStaleTemporaries(const std::string& dir);

// Keeps a file that was read and did not decode: renames it to "<path>.bad",
// or "<path>.bad.2" up to ".bad.9" while earlier damaged copies are still
// there, since each may hold progress worth recovering. Once all nine are
// taken the last name is reused, which bounds the disk used. The folder is
// synced so the move survives a crash. Returns the name it is kept under, or
// an empty string with `error` set.
std::string MoveAside(const std::string& path, std::string& error);
// The same, leaving the file where it is and keeping a copy.
std::string CopyAside(const std::string& path, std::string& error);

}  // namespace mk
