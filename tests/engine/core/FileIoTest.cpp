// Reading whole files: every way a path can fail to be a readable file comes
// back as an error naming the path, never as an exception or a hang.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "TestSupport.h"
#include "UnreadableFile.h"
#include "engine/FileIo.h"

namespace mk::test {
namespace {

namespace fs = std::filesystem;

class FileIo : public ::testing::Test {
 protected:
  TempDir temp;
  fs::path dir = temp.path;
  std::string Write(const std::string& name, const std::string& text) {
    const std::string path = (dir / name).string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
};

TEST_F(FileIo, ReadsWholeFilesOfAnySize) {
  std::string big(1 << 20, '\0');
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

}  // namespace
}  // namespace mk::test
