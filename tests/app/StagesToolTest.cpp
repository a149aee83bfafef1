// makeover stages: each authoring operation runs on the file and writes it
// back; bad usage and unreadable files leave it alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "Run.h"
#include "data/StagesAsset.h"
#include "data/TempDir.h"
#include "engine/Paths.h"

namespace mk::test {
namespace {

// Parse errors are collected and dropped, so a caller has only the returned asset to go by.
std::shared_ptr<StagesAsset> Parse(const std::string& text) {
  std::vector<std::string> errors;
  return StagesAsset::FromJsonText(text, "Stages.json", errors);
}

class StagesTool : public ::testing::Test {
 protected:
  TempDir dir;
  std::string file = dir.File("Stages.json");
  StagesAsset base;

  void SetUp() override {
    for (int i = 0; i < 4; ++i) {
      auto s = std::make_shared<StageData>();
      s->name = "Level " + std::to_string(i + 1);
      // The indices run 3, 2, 1, 0 against the list order, and only levels 2 and 4 start unlocked,
      // so reindexing, sorting and unlocking each have something to change.
      s->index = 3 - i;
      s->level = i + 1;
      s->isUnlocked = (i % 2 == 1);
      s->saveStep = std::vector<StageStepData>{{0, MakeupStep::WAX}};
      base.list.push_back(s);
    }
    WriteText(file, base.ToJsonText());
  }
  std::shared_ptr<StagesAsset> Reread() { return Parse(ReadText(file)); }
};

TEST_F(StagesTool, EachOperationRunsOnTheFileAndWritesItBack) {
  // `same` is the operation called directly on an asset, the reference for what the tool must
  // write.
  struct Case {
    std::string op;
    std::vector<std::string> args;
    std::function<void(StagesAsset&)> same;
  };
  const std::vector<Case> cases = {
      {"UpdateIdByName", {}, [](StagesAsset& a) { a.UpdateIdByName(); }},
      {"UpdateIndex", {}, [](StagesAsset& a) { a.UpdateIndex(); }},
      {"OderByIndex", {}, [](StagesAsset& a) { a.OderByIndex(); }},
      {"UpdateCost", {}, [](StagesAsset& a) { a.UpdateCost(); }},
      {"UnlockAll", {}, [](StagesAsset& a) { a.UnlockAll(); }},
      {"ResetData", {}, [](StagesAsset& a) { a.ResetData(); }},
      {"AddLevel", {"6"}, [](StagesAsset& a) { a.AddLevel(6); }},
      {"UpdateData", {"2", "Level_9", "beach"}, [](StagesAsset& a) { a.UpdateData(2, "Level_9", "beach"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op);
    // Starts each case from the base text again, so one operation's result does not feed the next.
    WriteText(file, base.ToJsonText());
    ASSERT_EQ(app::StagesTool(file, c.op, c.args), 0);
    // Parsing the text gives fresh StageData objects, so applying the operation here leaves `base`
    // as it was for the later cases.
    auto expected = Parse(base.ToJsonText());
    c.same(*expected);
    EXPECT_EQ(ReadText(file), expected->ToJsonText());
    // Without this, an operation that did nothing on both sides would pass the comparison above.
    EXPECT_NE(ReadText(file), base.ToJsonText());
  }
  // The last case, UpdateData, began from the four base stages and must edit one in place; what
  // AddLevel wrote was overwritten before it.
  EXPECT_EQ(Reread()->list.size(), 4u);
}

TEST_F(StagesTool, BadUsageAndUnreadableFilesFailWithoutTouchingTheFile) {
  // `code` is the expected exit code: 2 for a wrong operation name or arguments, 1 for a file that
  // is absent or does not parse as stages.
  struct Case {
    std::string file;
    std::string op;
    std::vector<std::string> args;
    int code;
  };
  const std::string missing = dir.File("missing.json");
  const std::string broken = dir.File("broken.json");
  // Well-formed JSON whose level is text where SetUp stores a number, so it is the content that
  // fails, not the syntax.
  WriteText(broken, R"({"list": [{"level": "one"}]})");
  const std::vector<Case> cases = {
      {file, "Shuffle", {}, 2},
      {file, "updateindex", {}, 2},
      {file, "AddLevel", {}, 2},
      {file, "AddLevel", {"six"}, 2},
      {file, "AddLevel", {"6x"}, 2},
      {file, "UpdateData", {"1", "Level_1"}, 2},
      {file, "UpdateData", {"one", "Level_1", "bg"}, 2},
      {file, "UpdateIndex", {"now"}, 2},
      {missing, "UpdateIndex", {}, 1},
      {broken, "UpdateIndex", {}, 1},
  };
  const std::string before = ReadText(file);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.op + " " + std::to_string(c.args.size()));
    EXPECT_EQ(app::StagesTool(c.file, c.op, c.args), c.code);
  }
  // The bad-usage cases all name the same good file, so one comparison after the loop covers them
  // together.
  EXPECT_EQ(ReadText(file), before);
  EXPECT_EQ(ReadText(broken), R"({"list": [{"level": "one"}]})");
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// The bare name resolves against the content folder, here the temp folder. SetUp gave the first
// stage index 3, so reading 0 back shows that this very file was rewritten.
TEST_F(StagesTool, AFileUnderContentIsFoundByItsContentPath) {
  Paths::SetContentDir(dir.path.string());
  EXPECT_EQ(app::StagesTool("Stages.json", "UpdateIndex", {}), 0);
  Paths::SetContentDir("");
  EXPECT_EQ(Reread()->list[0]->index, 0);
}

}  // namespace
}  // namespace mk::test
