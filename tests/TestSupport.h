#pragma once
// What every test binary shares: temporary folders of its own, and the
// repository's folders, found at run time (nothing about where the tree
// lives is compiled in).
#include <filesystem>
#include <string>

namespace mk::test {

// A fresh, uniquely named folder inside this process's temporary root,
// removed when it goes. Two test runs on one machine never share one.
struct TempDir {
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string File(const std::string& name) const { return (path / name).string(); }
  std::filesystem::path path;
};

// This process's temporary root; the test main points TMPDIR, TEST_TMPDIR
// and XDG_DATA_HOME into it and removes it at the end (kept when
// MAKEOVER_KEEP_TEST_FILES=1, to look at the pictures tests write).
const std::filesystem::path& ProcessTempRoot();
void RemoveProcessTempRoot();

// The source tree: $MAKEOVER_SOURCE_DIR (CTest sets it), else found upwards
// from the test binary.
std::filesystem::path SourceDir();
// The shared read-only fixtures: $MAKEOVER_SHARED_DIR/fixtures, else
// ../shared/fixtures beside the source tree.
std::filesystem::path SharedFixtures();
bool SharedFixturesPresent();

}  // namespace mk::test

// Skips a test whose shared fixtures folder is missing; the binary's
// SharedFixtures.FolderIsPresent test is the one that fails, naming it.
#define MK_REQUIRE_SHARED_FIXTURES()                                                    \
  do {                                                                                  \
    if (!::mk::test::SharedFixturesPresent())                                           \
      GTEST_SKIP() << "shared fixtures missing: " << ::mk::test::SharedFixtures().string(); \
  } while (0)
