// Defaults and constructors of the save records, and the names of the step
// kinds that thumbnails are looked up by.
#include <gtest/gtest.h>

#include <string>

#include "data/MakeupStep.h"
#include "data/SaveRecords.h"

namespace mk::test {
namespace {

TEST(SaveRecords, NewEntriesUnlockByOneStarNotForFree) {
  const SaveData d;
  EXPECT_EQ(d.unlockType, UnlockType::Star);
  EXPECT_EQ(d.unlockPrice, 1);
  // One check covers four optional strings: the expression is true as soon as one of them holds a
  // value, even an empty string.
  EXPECT_FALSE(d.name || d.id || d.idThumb || d.description);
  EXPECT_TRUE(d.isCanUnlock());
  EXPECT_TRUE(ItemExtend::IsCanUnlock(d));

  const StageData s;
  EXPECT_EQ(s.level, 0);
  EXPECT_FALSE(s.saveStep);
  EXPECT_FALSE(s.background);
  // The default step is the enumerator with value 0, which is FACIAL_FOAM_SPRAY. NONE is -1, so a
  // default entry does not mean "no step".
  EXPECT_EQ(StageStepData{}.step, MakeupStep::FACIAL_FOAM_SPRAY);
}

// The constructor's arguments come in an order unlike the fields'; each must
// land in its own field and the rest keep their defaults.
TEST(SaveRecords, ConstructorSetsItsEightFieldsOnly) {
  // The three strings differ from one another and so do the two flags, so swapping neighbouring
  // arguments of the same type would show up below.
  const StageData s(3, "the id", "the name", "text", true, false, 7, UnlockType::Gem);
  EXPECT_EQ(s.index, 3);
  EXPECT_EQ(s.id, "the id");
  EXPECT_EQ(s.name, "the name");
  EXPECT_EQ(s.description, "text");
  EXPECT_TRUE(s.isSelected);
  EXPECT_FALSE(s.isUnlocked);
  EXPECT_EQ(s.unlockPrice, 7);
  EXPECT_EQ(s.unlockType, UnlockType::Gem);
  EXPECT_FALSE(s.idThumb);
  EXPECT_EQ(s.count + s.countHit + s.unlockPay + s.level + s.successCount, 0);
}

TEST(SaveRecords, NewGameDataAndConfigDefaults) {
  const GameData g;
  EXPECT_NE(g.user, nullptr);
  ASSERT_TRUE(g.stages);
  EXPECT_TRUE(g.stages->empty());
  EXPECT_EQ(g.typeMap, -1);
  EXPECT_FALSE(g.isSetupRemoteConfig);

  // This starts as a default GameConfig, so the comparison pins just the five values assigned
  // here. The flags and backgroundImage hold their defaults on both sides and need the separate
  // checks that follow.
  GameConfig expected;
  expected.timePlayToShowAds = 30;
  expected.timePlayToShowAdsLong = 45;
  expected.showRateLevel = 3;
  expected.levelStartCheck = 10;
  expected.levelCountdown = 3;
  EXPECT_EQ(GameConfig{}, expected);
  EXPECT_FALSE(expected.isShowRate || expected.isShowAOA || expected.isSwitchApp);
  EXPECT_EQ(expected.backgroundImage, 0);
}

TEST(MakeupStepNames, EveryNamedValueRoundTripsAndOnlyThoseHaveNames) {
  int named = 0;
  // The range runs past both ends of the table to show that outside values give a null name. From
  // -1 to 54 there are 56 values; without 38, which has no name, 55 remain, the count checked at
  // the end.
  for (int32_t v = -3; v <= 60; ++v) {
    const auto step = static_cast<MakeupStep>(v);
    const char* name = MakeupStepName(step);
    const bool inTable = v >= -1 && v <= 54 && v != 38;
    EXPECT_EQ(name != nullptr, inTable) << v;
    // A value without a name has nothing to look up in the other direction.
    if (!name) continue;
    ++named;
    EXPECT_EQ(MakeupStepFromName(name), step) << name;
  }
  EXPECT_EQ(named, 55);
}

// The round trip above would still pass if names were swapped among values, so some are pinned to
// their numbers here. NAIL_CLIPPING at 37 and FEET_DRAW at 39 stand on either side of the gap,
// where a table that forgot it would slip by one.
TEST(MakeupStepNames, NamesAreExactAndSitAtTheirValues) {
  const std::pair<const char*, int32_t> anchors[] = {
      {"NONE", -1},     {"FACIAL_FOAM_SPRAY", 0}, {"LIPSTICK", 9},    {"SHAMPPOO", 20},
      {"FADE_SCENE", 36}, {"NAIL_CLIPPING", 37}, {"FEET_DRAW", 39},  {"POWDER", 49},
      {"NOSE_WAX", 54},
  };
  for (const auto& [name, value] : anchors) EXPECT_EQ(MakeupStepFromName(name), static_cast<MakeupStep>(value));
  // Lookup does no trimming, case folding or number parsing, and the spelling with one P is
  // refused because the table has SHAMPPOO.
  for (const char* wrong : {"lipstick", "LIPSTICK ", "SHAMPOO", "", "38"})
    EXPECT_FALSE(MakeupStepFromName(wrong)) << wrong;
}

}  // namespace
}  // namespace mk::test
