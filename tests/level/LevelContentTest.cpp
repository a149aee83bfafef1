#include "LevelFixture.h"

namespace mk::test {
namespace {

class LevelContent : public LevelTest {};

// A level file writes only what it changes: the rest takes the records' defaults, and kinds are
// written by name (exactly as the table spells them) or by number.
TEST_F(LevelContent, UnwrittenFieldsTakeTheirDefaultsAndKindsReadByNameOrNumber) {
  PrefabResult r = Prefabs::FromText(R"({"name": "Level_9", "components": [{"type": "LevelMakeUp", "stepDatas": [
    {"makeupStep": "SHAMPPOO", "stepInfo": ["Area"]},
    {"makeupStep": 17, "makeupStepType": 4, "makeupStepCopy": "EYE_BROWN_LINER"},
    {"makeupStep": "NONE", "makeupStepType": "CURL"}]}],
   "children": [{"name": "Area", "components": [{"type": "MakeupStepInfo"}]}]})",
                                     "Level_9.level.json");
  for (auto& e : r.errors) ADD_FAILURE() << e;
  ASSERT_TRUE(r.root);
  const LevelMakeUp& l = *r.root->GetComponent<LevelMakeUp>();
  EXPECT_FLOAT_EQ(l.zoomFinish, 0.8f);
  EXPECT_TRUE(l.isSetup);
  EXPECT_EQ(l.gameState, GameState::NONE);
  ASSERT_EQ(l.stepDatas.size(), 3u);
  const MakeupStepData& a = l.stepDatas[0];
  EXPECT_EQ(a.makeupStep, MakeupStep::SHAMPPOO);
  EXPECT_EQ(a.makeupStepType, MakeupStepType::DRAG);
  EXPECT_EQ(a.makeupStepCopy, MakeupStep::NONE);
  EXPECT_TRUE(a.isHideFirst);
  EXPECT_FLOAT_EQ(a.zoomIn, 1.f);
  EXPECT_EQ(l.stepDatas[1].makeupStep, MakeupStep::EYESLASHES);
  EXPECT_EQ(l.stepDatas[1].makeupStepType, MakeupStepType::DRAW);
  EXPECT_EQ(l.stepDatas[1].makeupStepCopy, MakeupStep::EYE_BROWN_LINER);
  EXPECT_EQ(static_cast<int>(l.stepDatas[2].makeupStep), -1);
  EXPECT_EQ(l.stepDatas[2].makeupStepType, MakeupStepType::CURL);
  ASSERT_EQ(a.stepInfo.size(), 1u);
  const MakeupStepInfo& area = *a.stepInfo[0].Get();
  EXPECT_FLOAT_EQ(area.distance, 0.5f);
  EXPECT_TRUE(area.hideFirst);
  EXPECT_FALSE(area.hideScratch);
  EXPECT_FLOAT_EQ(area.ratio, 0.f);
}

TEST_F(LevelContent, AKindThatDoesNotExistIsAnErrorNamingItsField) {
  // 38 is the one number the table skips; a misspelt name is refused like it.
  for (const char* kind : {"38", "\"SHAMPOO\""}) {
    PrefabResult r = Prefabs::FromText(std::string(R"({"name": "L", "components": [{"type": "LevelMakeUp", "stepDatas": [
      {"makeupStep": )") + kind + "}]}]}",
                                       "L.level.json");
    std::string all;
    for (auto& e : r.errors) all += e + "\n";
    EXPECT_NE(all.find("stepDatas[0].makeupStep"), std::string::npos) << kind << ":\n" << all;
  }
}

}  // namespace
}  // namespace mk::test
