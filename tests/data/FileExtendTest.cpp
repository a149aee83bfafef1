// The file store: where the save file lives, atomic replacement, and what
// happens to a save file that cannot be read.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>

#include "SaveGraphs.h"
#include "TempDir.h"
#include "UnreadableFile.h"
#include "data/FileExtend.h"
#include "data/SaveFile.h"
#include "engine/Log.h"
#include "engine/Paths.h"

namespace mk::test {
namespace {

namespace fs = std::filesystem;

// Runs the file store against a real folder and checks three things after each call: the return
// value, the captured log lines and what is on disk. Saves and loads pass the bare name
// "GameData", which ends up as GameData.gd in the folder given to Paths. SetUp sets that folder
// before each test body, because it is shared state outside the fixture. Tests that count log
// lines over several steps clear the capture between them.
class FileStore : public ::testing::Test {
 protected:
  // Must stay declared above save and bad: members are initialised in declaration order, and both
  // call dir.File.
  TempDir dir;
  log::Capture logs;
  std::string save = dir.File("GameData.gd");
  std::string bad = dir.File("GameData.gd.bad");

  void SetUp() override { Paths::SetDataDir(dir.path.string()); }
  std::vector<std::string> Listing() const {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir.path)) names.push_back(e.path().filename().string());
    // Directory iteration has no specified order, so the names are sorted to compare reliably with
    // a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  int Errors() const {
    int n = 0;
    for (auto& l : logs.lines()) n += l.level == log::Level::Error;
    return n;
  }
};

TEST_F(FileStore, TheSaveFileLivesInTheDataFolder) {
  EXPECT_EQ(FileExtend::FileNameToPath("GameData.gd"), save);
}

TEST_F(FileStore, SavedGraphsLoadBackAndTheLogSaysWhetherTheFileIsNew) {
  // Graph 3 has 1 + 3 % 7 = 4 stages, so indexes 1 and 2 below exist. The enum value 77 has to
  // survive the round trip as a plain number.
  GameData g = NumberedGraph(3);
  (*g.stages)[1]->background = "beach";
  (*g.stages)[2]->unlockType = static_cast<UnlockType>(77);
  FileExtend::SaveData("GameData", g);
  ASSERT_EQ(logs.lines().size(), 1u);
  EXPECT_EQ(logs.lines()[0].text, "[SaveData] Done: GameData\n" + save);

  // The second save finds the file already there, and its log line then carries a date and time
  // after the name.
  logs.Clear();
  FileExtend::SaveData("GameData", g);
  ASSERT_EQ(logs.lines().size(), 1u);
  const std::string& line = logs.lines()[0].text;
  EXPECT_TRUE(std::regex_match(line, std::regex(R"(\[SaveData\] Done: GameData \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\n)" +
                                                     save)))
      << line;

  logs.Clear();
  auto loaded = FileExtend::LoadData("GameData");
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(SameGraph(*loaded, g));
  EXPECT_EQ(logs.Count("[LoadData] Done: GameData", log::Level::Info), 1);
  EXPECT_EQ(Listing(), (std::vector<std::string>{"GameData.gd"}));  // no temporary file left behind
}

TEST_F(FileStore, AShorterGraphReplacesTheWholeFile) {
  FileExtend::SaveData("GameData", NumberedGraph(6));  // 7 stages
  // Taken now, because the next save replaces the file being measured.
  const auto longSize = fs::file_size(save);
  GameData shorter = NumberedGraph(7);  // 1 stage
  FileExtend::SaveData("GameData", shorter);
  EXPECT_LT(fs::file_size(save), longSize);
  EXPECT_EQ(fs::file_size(save), nrbf::WriteGameData(shorter).size());  // no old tail
  auto loaded = FileExtend::LoadData("GameData");
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(SameGraph(*loaded, shorter));
}

TEST_F(FileStore, AMissingFileIsOnlyAWarning) {
  EXPECT_EQ(FileExtend::LoadData("GameData"), nullptr);
  EXPECT_EQ(logs.Count("[LoadData] Error GameData NOT found", log::Level::Warning), 1);
  EXPECT_EQ(Errors(), 0);
  // Loading must not create a file as a side effect.
  EXPECT_TRUE(Listing().empty());
}

TEST_F(FileStore, AnUnreadableFileIsMovedAsideBeforeTheGameGoesOn) {
  MK_REQUIRE_SHARED_FIXTURES();
  auto valid = nrbf::WriteGameData(NumberedGraph(2));
  const std::string shared = (SharedFixtures() / "save").string() + "/";
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"not a save file", "hello, this is not a binary-formatter stream"},
      {"empty", ""},
      {"cut short", std::string(valid.begin(), valid.begin() + static_cast<long>(valid.size() / 2))},
      {"a list at the root", ReadText(shared + "root_is_list.gd")},
      {"a user record at the root", ReadText(shared + "root_is_user.gd")},
  };
  // Each damaged copy gets a name of its own, so an older one (which may be
  // the one holding the player's progress) is never replaced.
  const std::string kept[] = {bad, bad + ".2", bad + ".3", bad + ".4", bad + ".5"};
  // The passes share one folder and depend on their order: pass 0 finds the .bad name free, while
  // pass 2 finds two copies and must pick .bad.3. Both arrays are indexed by i, so a new case
  // needs its own entry in kept.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.what);
    logs.Clear();
    WriteText(save, c.bytes);
    EXPECT_EQ(FileExtend::LoadData("GameData"), nullptr);
    ASSERT_EQ(Errors(), 1);
    EXPECT_TRUE(logs.lines()[0].text.starts_with("[LoadData]: Exception: GameData ")) << logs.lines()[0].text;
    EXPECT_FALSE(fs::exists(save));
    EXPECT_EQ(ReadText(kept[i]), c.bytes);
    EXPECT_EQ(logs.Count("[LoadData] unreadable file kept as " + kept[i], log::Level::Warning), 1);
  }
  // The next save starts a fresh file and leaves the kept ones alone.
  FileExtend::SaveData("GameData", NumberedGraph(1));
  // Checked again for all five, since the loop only looked at each copy right after its own load.
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(ReadText(kept[i]), cases[i].bytes);
  EXPECT_TRUE(FileExtend::LoadData("GameData"));
}

// Only a file that was read and did not decode says it is damaged; one that
// could not be opened may be the player's intact progress.
TEST_F(FileStore, AFileThatCannotBeOpenedStaysWhereItIs) {
  const auto intact = nrbf::WriteGameData(NumberedGraph(3));
  for (const bool folder : {true, false}) {
    SCOPED_TRACE(folder ? "a folder" : "no permission");
    logs.Clear();
    // Starts as the opposite of the expected result, so the check below passes only if LoadData
    // really sets it.
    LoadOutcome outcome = LoadOutcome::Loaded;
    std::unique_ptr<GameData> loaded;
    if (folder) {
      fs::create_directory(save);
      loaded = FileExtend::LoadData("GameData", &outcome);
    } else {
      WriteText(save, std::string(intact.begin(), intact.end()));
      // The load has to happen inside the callback, while the permission is missing. Capturing by
      // reference brings loaded and outcome back out for the shared checks.
      WithoutReadPermission(save, [&] { loaded = FileExtend::LoadData("GameData", &outcome); });
    }
    EXPECT_EQ(loaded, nullptr);
    EXPECT_EQ(outcome, LoadOutcome::Unreadable);
    ASSERT_EQ(Errors(), 1);
    EXPECT_EQ(logs.lines()[0].text, "[LoadData]: Exception: GameData " + save +
                                         (folder ? ": is a folder, not a file" : ": cannot be opened: Permission denied"));
    EXPECT_EQ(logs.Count("[LoadData] " + save + " is left as it is", log::Level::Warning), 1);
    EXPECT_FALSE(fs::exists(bad));
    if (folder) {
      EXPECT_TRUE(fs::is_directory(save));
      // Frees the path, so that the second pass can write a regular file under the same name.
      fs::remove(save);
    } else {
      EXPECT_EQ(ReadText(save), std::string(intact.begin(), intact.end()));
    }
  }
}

TEST_F(FileStore, AFailedSaveIsLoggedNotThrown) {
  WriteText(dir.File("blocker"), "a file where the data folder should be");
  // A path below a regular file can't be created as a folder, whatever rights the process has, so
  // the save is bound to fail.
  Paths::SetDataDir(dir.File("blocker/data"));
  FileExtend::SaveData("GameData", NumberedGraph(1));
  ASSERT_EQ(Errors(), 1);
  EXPECT_TRUE(logs.lines()[0].text.starts_with("[SaveData] Exception: GameData ")) << logs.lines()[0].text;
}

TEST_F(FileStore, DeleteRemovesAFileAndIgnoresAMissingOne) {
  WriteText(save, "x");
  FileExtend::Delete(save);
  EXPECT_FALSE(fs::exists(save));
  FileExtend::Delete(save);
  FileExtend::Delete(dir.path.string());  // a folder is not a file
  // The folder is empty by now, so a plain filesystem remove would have succeeded in deleting it;
  // this shows that Delete checks what the path is.
  EXPECT_TRUE(fs::exists(dir.path));
  EXPECT_EQ(Errors(), 0);
}

}  // namespace
}  // namespace mk::test
