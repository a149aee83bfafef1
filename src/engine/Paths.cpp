/*
 * Works out where data and content files live, from overrides first, then the environment, then
 * the executable's location. One mutex-guarded state holds the overrides and the roots found by a
 * search that runs at most once. Content and ResolveContent both try the roots in order and fall
 * back to a path under the first one, but only ResolveContent checks the reference and where its
 * links lead.
 */
#include "engine/Paths.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace mk::Paths {

namespace fs = std::filesystem;

namespace {

struct State {
  std::mutex mutex;
  std::string dataOverride;
  std::vector<std::string> rootsOverride;
  bool searched = false;
  std::vector<std::string> found;  // from the environment or the executable, once
};
State& TheState() {
  static State s;
  return s;
}

// The error_code overload makes a folder that cannot be read count as no root instead of throwing.
bool IsContentRoot(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "content-root.txt", ec);
}

// Normalizing is purely textual: "." and ".." are folded, but symbolic links are not followed. If
// the working folder cannot be had, the path stays relative.
std::string Absolute(const fs::path& p) {
  std::error_code ec;
  fs::path a = fs::absolute(p, ec);
  return (ec ? p : a).lexically_normal().string();
}

std::vector<std::string> Search() {
  std::vector<std::string> roots;
  // A variable that is set and not empty replaces the search from the executable altogether, and
  // its folders need no content-root.txt.
  if (const char* env = std::getenv("MAKEOVER_CONTENT_DIR"); env && *env) {
    std::string_view list(env);
    while (!list.empty()) {
      size_t colon = list.find(':');
      std::string_view one = list.substr(0, colon);
      if (!one.empty()) roots.push_back(Absolute(fs::path(one)));
      // For "/a::/b" the pieces are "/a", an empty one that is skipped, and "/b". Without a
      // further colon the list becomes empty and the loop ends.
      list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return roots;
  }
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec || exe.empty()) return roots;
  auto add = [&roots](const fs::path& dir) {
    std::string s = Absolute(dir);
    if (IsContentRoot(dir) && std::find(roots.begin(), roots.end(), s) == roots.end()) roots.push_back(s);
  };
  fs::path dir = exe.parent_path();
  // For /opt/game/bin/app this looks at /opt/game/share/makeover/content; the loop then tries
  // /opt/game/bin/content, /opt/game/content and so on up to /content.
  add(dir.parent_path() / "share" / "makeover" / "content");
  while (true) {
    add(dir / "content");
    // The root folder is its own parent, which ends the climb.
    if (dir == dir.parent_path() || dir.empty()) break;
    dir = dir.parent_path();
  }
  return roots;
}

// Whether `path` is `root` or lies below it, both canonical.
bool Inside(const fs::path& path, const fs::path& root) {
  // Compares whole path components, so /x/content2 does not count as lying inside /x/content, as a
  // plain text prefix would.
  return std::mismatch(root.begin(), root.end(), path.begin(), path.end()).first == root.end();
}

// Whether no folder between `root` and `root / rel` (both ends left out) is a symbolic link.
bool NoLinkOnTheWay(const std::string& root, const fs::path& rel) {
  fs::path at(root);
  const fs::path folder = rel.parent_path();
  for (const fs::path& part : folder) {
    at /= part;
    std::error_code ec;
    // An error counts like a link: the quick route is refused and the caller does the full check.
    if (fs::is_symlink(fs::symlink_status(at, ec)) || ec) return false;
  }
  return true;
}

}  // namespace

std::string DataDir() {
  {
    std::lock_guard lock(TheState().mutex);
    if (!TheState().dataOverride.empty()) return TheState().dataOverride;
  }
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/makeover";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/makeover";
  return "./makeover-data";
}

void SetDataDir(std::string dir) {
  std::lock_guard lock(TheState().mutex);
  TheState().dataOverride = std::move(dir);
}

// Returns a copy, so callers can walk the roots after the lock is gone.
std::vector<std::string> ContentRoots() {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  if (!s.rootsOverride.empty()) return s.rootsOverride;
  if (!s.searched) {
    s.found = Search();
    s.searched = true;
  }
  return s.found;
}

void SetContentRoots(std::vector<std::string> roots) {
  // Dropping empty names turns {""} into an empty list, which ContentRoots reads as no override.
  roots.erase(std::remove(roots.begin(), roots.end(), std::string()), roots.end());
  std::lock_guard lock(TheState().mutex);
  TheState().rootsOverride = std::move(roots);
}

void SetContentDir(std::string dir) { SetContentRoots({std::move(dir)}); }

std::string ContentDir() {
  auto roots = ContentRoots();
  return roots.empty() ? std::string("content") : roots.front();
}

std::string Content(std::string_view relative) {
  auto roots = ContentRoots();
  std::error_code ec;
  for (const std::string& root : roots) {
    fs::path candidate = fs::path(root) / relative;
    if (fs::exists(candidate, ec)) return candidate.string();
  }
  return (fs::path(roots.empty() ? std::string("content") : roots.front()) / relative).string();
}

std::string Data(std::string_view name) { return (fs::path(DataDir()) / name).string(); }

ContentFile ResolveContent(std::string_view reference) {
  if (reference.empty()) return {{}, "is empty"};
  if (reference.find('\0') != std::string_view::npos) return {{}, "contains a NUL character"};
  const fs::path rel(reference);
  // Appending an absolute path with / would replace the root instead of extending it.
  if (rel.has_root_directory() || rel.has_root_name())
    return {{}, "must be relative to the content folder, not absolute"};
  for (const fs::path& part : rel)
    if (part == "..") return {{}, "must not contain \"..\""};
  const auto roots = ContentRoots();
  for (const std::string& root : roots) {
    const fs::path candidate = fs::path(root) / rel;
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(candidate, ec);
    // The status is that of the link itself, so a dangling link counts as found here and is still
    // checked.
    if (!fs::exists(link)) continue;
    // Without a symbolic link below the root the path stays inside it, and a
    // few lstat calls tell so, where the full check reads every link of the
    // way from "/" (this runs for every picture, sound and level read).
    if (!fs::is_symlink(link) && NoLinkOnTheWay(root, rel)) return {candidate.string(), {}};
    fs::path real = fs::weakly_canonical(candidate, ec);
    if (!ec && fs::is_symlink(link) && !fs::exists(candidate, ec)) {
      // A dangling link: where it would lead once its target appears.
      fs::path target = fs::read_symlink(candidate, ec);
      // A relative target starts at the link's own folder: sprites/a.png pointing to ../b.png
      // leads to b.png directly under the root.
      real = fs::weakly_canonical(target.is_absolute() ? target : candidate.parent_path() / target, ec);
    }
    const fs::path realRoot = ec ? fs::path() : fs::canonical(root, ec);
    // A failure while resolving is refused like a path outside. The refusal is final: later roots
    // are not tried once one has the reference.
    if (ec || !Inside(real, realRoot)) return {{}, "leads outside the content folder through a symbolic link"};
    return {candidate.string(), {}};
  }
  // No root has the file. That is not an error here; the caller gets a path to open and finds it
  // missing then.
  return {(fs::path(roots.empty() ? std::string("content") : roots.front()) / rel).string(), {}};
}

}  // namespace mk::Paths
