/*
 * Gives the process one temporary root, made on first request, with a separate folder inside it
 * for each TempDir, and locates the source tree and the shared fixtures. Environment variables
 * take precedence over the searched locations.
 */
#include "TestSupport.h"

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>

namespace mk::test {

namespace fs = std::filesystem;

namespace {

bool KeepFiles() {
  const char* keep = std::getenv("MAKEOVER_KEEP_TEST_FILES");
  return keep && std::string_view(keep) == "1";
}

fs::path MakeUnique(const fs::path& parent, const std::string& prefix) {
  // mkdtemp replaces the six X characters in place and creates the folder in the same step, so
  // parallel runs cannot pick the same name.
  std::string pattern = (parent / (prefix + "XXXXXX")).string();
  if (!::mkdtemp(pattern.data())) {
    std::fprintf(stderr, "cannot create a temporary folder under %s\n", parent.string().c_str());
    std::abort();
  }
  return pattern;
}

struct Root {
  std::mutex mutex;
  fs::path path;
};
Root& TheRoot() {
  static Root r;
  return r;
}

}  // namespace

const fs::path& ProcessTempRoot() {
  Root& r = TheRoot();
  std::lock_guard lock(r.mutex);
  if (r.path.empty()) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    // Taken when the system reports no usable temporary folder, for example when TMPDIR names a
    // missing one.
    if (ec) base = "/tmp";
    r.path = MakeUnique(base, "makeover-test-");
  }
  return r.path;
}

void RemoveProcessTempRoot() {
  Root& r = TheRoot();
  std::lock_guard lock(r.mutex);
  if (r.path.empty()) return;
  if (KeepFiles()) {
    std::fprintf(stderr, "test files kept in %s\n", r.path.string().c_str());
    return;
  }
  std::error_code ec;
  fs::remove_all(r.path, ec);
  // An empty path marks the root as not made, so a later request would create a new one.
  r.path.clear();
}

TempDir::TempDir() : path(MakeUnique(ProcessTempRoot(), "t-")) {}

TempDir::~TempDir() {
  if (KeepFiles()) return;
  // Deletion errors are ignored, since a destructor must not throw.
  std::error_code ec;
  fs::remove_all(path, ec);
}

fs::path SourceDir() {
  if (const char* env = std::getenv("MAKEOVER_SOURCE_DIR"); env && *env) return env;
  std::error_code ec;
  fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
  for (; !dir.empty(); dir = dir.parent_path()) {
    // Both marks must be present, so a build folder that merely has a tests folder does not match.
    if (fs::is_regular_file(dir / "tests" / "TestSupport.h", ec) && fs::is_directory(dir / "content", ec)) return dir;
    // The parent of "/" is "/" itself, so the loop condition alone would not end the climb.
    if (dir == dir.parent_path()) break;
  }
  return fs::current_path(ec);
}

fs::path SharedFixtures() {
  if (const char* env = std::getenv("MAKEOVER_SHARED_DIR"); env && *env) return fs::path(env) / "fixtures";
  // Resolved on the text alone: /work/repo gives /work/shared/fixtures.
  return (SourceDir() / ".." / "shared" / "fixtures").lexically_normal();
}

bool SharedFixturesPresent() {
  std::error_code ec;
  return fs::is_directory(SharedFixtures(), ec);
}

}  // namespace mk::test
