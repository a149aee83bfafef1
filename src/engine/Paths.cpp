#include "engine/Paths.h"

#include <cstdlib>
#include <filesystem>

namespace mk::Paths {

namespace {
std::string& DataOverride() {
  static std::string dir;
  return dir;
}
std::string& ContentOverride() {
  static std::string dir;
  return dir;
}
}  // namespace

std::string DataDir() {
  if (!DataOverride().empty()) return DataOverride();
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/makeover";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/makeover";
  return "./makeover-data";
}

void SetDataDir(std::string dir) { DataOverride() = std::move(dir); }

std::string ContentDir() {
  if (!ContentOverride().empty()) return ContentOverride();
  if (const char* env = std::getenv("MAKEOVER_CONTENT_DIR"); env && *env) return env;
  return MAKEOVER_CONTENT_DIR;
}

void SetContentDir(std::string dir) { ContentOverride() = std::move(dir); }

std::string Content(std::string_view relative) { return (std::filesystem::path(ContentDir()) / relative).string(); }

std::string Data(std::string_view name) { return (std::filesystem::path(DataDir()) / name).string(); }

}  // namespace mk::Paths
