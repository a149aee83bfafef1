// Reading whole files: every way a path can fail to be a readable file comes
// back as an error naming the path, never as an exception or a hang.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>

#include "TestSupport.h"
#include "UnreadableFile.h"
#include "engine/AtomicFile.h"
#include "engine/FileIo.h"

namespace mk::test {
namespace {

namespace fs = std::filesystem;

class FileIo : public ::testing::Test {
 protected:
  // Must stay declared before dir: members initialise in declaration order, and dir copies its
  // path from here.
  TempDir temp;
  fs::path dir = temp.path;
  // The stream is a temporary, so it is flushed and closed before the path is returned and a
  // reader sees the whole text. Opening truncates, so reusing a name replaces the old contents.
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

TEST_F(FileIo, ReadsWholeFilesOfAnySize) {
  std::string big(1 << 20, '\0');
  // The bytes repeat every 251 places (0, 138, 25, ...), a length that does not divide a
  // power-of-two chunk, so a chunk lost, doubled or swapped would show. Zero bytes occur too.
  for (size_t k = 0; k < big.size(); ++k) big[k] = char(k * 7919 % 251);
  for (const std::string& text : {std::string(), std::string("{}\n"), big}) {
    const std::string path = Write("f", text);
    auto read = ReadTextFile(path);
    ASSERT_TRUE(read) << read.error().Message();
    EXPECT_EQ(*read, text);
    auto bytes = ReadFile(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), text);
  }
}

TEST_F(FileIo, EachFailureNamesThePathAndWhatFailed) {
  const std::string file = Write("plain", "x");
  const std::string pipe = (dir / "pipe").string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  struct Case {
    std::string path;
    FileProblem problem;
    std::string what;
  };
  // The second row goes below a plain file, where the system reports a non-directory in the path
  // rather than an absent entry; both must come back as Missing.
  const Case cases[] = {
      {(dir / "missing").string(), FileProblem::Missing, "no such file"},
      {file + "/below", FileProblem::Missing, "no such file"},
      {dir.string(), FileProblem::Folder, "is a folder, not a file"},
      {pipe, FileProblem::NotAFile, "is not a regular file"},  // and no wait for a writer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto read = ReadFile(c.path);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error().problem, c.problem);
    EXPECT_EQ(read.error().path, c.path);
    EXPECT_EQ(read.error().Message(), c.path + ": " + c.what);
  }
  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(FileExists(dir.string()));
  EXPECT_FALSE(FileExists(pipe));
}

TEST_F(FileIo, AFileThatCannotBeOpenedIsNotMissing) {
  const std::string file = Write("plain", "x");
  // Zero stands for "no such failure": the callbacks store a number only for CannotOpen, so a
  // successful read or another problem leaves 0 and fails the checks below.
  int noDescriptor = 0, noPermission = 0;
  WithoutFileDescriptors([&] {
    auto read = ReadFile(file);
    if (!read && read.error().problem == FileProblem::CannotOpen) noDescriptor = read.error().errorNumber;
  });
  WithoutReadPermission(file, [&] {
    auto read = ReadFile(file);
    if (!read && read.error().problem == FileProblem::CannotOpen) noPermission = read.error().errorNumber;
  });
  EXPECT_EQ(noDescriptor, EMFILE);
  EXPECT_EQ(noPermission, EACCES);
  EXPECT_TRUE(ReadFile(file));
}

// A set, because directory_iterator gives entries in no fixed order. Dot files are included, so a
// leftover hidden temporary would appear.
std::set<std::string> Names(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// Whether it worked or not, a write leaves the target's folder holding only
// what was there plus the target.
TEST_F(FileIo, AtomicWritesLeaveNoTemporaryFile) {
  const std::string target = (dir / "GameData.gd").string();
  // The result holds a message on failure, so false means the write succeeded.
  ASSERT_FALSE(WriteFileAtomic(target, std::string_view("first")));
  ASSERT_FALSE(WriteFileAtomic(target, std::string_view("second")));
  EXPECT_EQ(*ReadTextFile(target), "second");
  fs::create_directory(dir / "folder");
  // A file cannot be renamed over a folder, so this write fails at its last step, after its
  // temporary file has been made.
  auto err = WriteFileAtomic((dir / "folder").string(), std::string_view("x"));
  ASSERT_TRUE(err);
  EXPECT_NE(err->find("cannot rename"), std::string::npos) << *err;
  EXPECT_EQ(Names(dir), (std::set<std::string>{"GameData.gd", "folder"}));
}

// What a killed write leaves is swept at the next start; a live writer's
// temporary file (locked until its rename) and everything else stays.
TEST_F(FileIo, StaleTemporaryFilesAreRemovedAndLiveOnesKept) {
  // A stale name is a dot, the target's name, a dot and six letters or digits. The suffix ab-def
  // has a hyphen and GameData.gd.bad lacks the leading dot, so both stay.
  for (const char* name : {".GameData.gd.a1B2c3", ".prefs.json.Zz9yX8", ".GameData.gd.q0q0q0", "GameData.gd",
                           "GameData.gd.bad", ".hidden", ".GameData.gd.ab-def", "prefs.json"})
    Write(name, "x");
  // Its name fits the pattern, but a folder must stay.
  fs::create_directory(dir / ".folder.abcdef");
  const int live = ::open((dir / ".prefs.json.Zz9yX8").c_str(), O_RDONLY);
  ASSERT_GE(live, 0);
  // flock belongs to the open file description, so the lock also holds against another open made
  // by this same process.
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  auto removed = RemoveStaleTemporaries(dir.string());
  EXPECT_EQ(std::set<std::string>(removed.begin(), removed.end()),
            (std::set<std::string>{".GameData.gd.a1B2c3", ".GameData.gd.q0q0q0"}));
  EXPECT_EQ(Names(dir), (std::set<std::string>{".prefs.json.Zz9yX8", "GameData.gd", "GameData.gd.bad", ".hidden",
                                                ".GameData.gd.ab-def", "prefs.json", ".folder.abcdef"}));
  ::close(live);  // its writer died without renaming it
  EXPECT_EQ(RemoveStaleTemporaries(dir.string()), std::vector<std::string>{".prefs.json.Zz9yX8"});
  EXPECT_TRUE(RemoveStaleTemporaries((dir / "missing").string()).empty());
}

}  // namespace
}  // namespace mk::test
