// The stage catalogue file and the shipped content files.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "data/AssetCodecs.h"
#include "data/StagesAsset.h"
#include "engine/Paths.h"

namespace mk::test {
namespace {

// Fixes the file name that the expected messages carry as their prefix, data/S.json. Errors go to
// a local vector first, so a caller that only wants the result can leave out the second argument;
// a vector that is passed in is overwritten, not appended to.
std::shared_ptr<StagesAsset> Parse(const std::string& text, std::vector<std::string>* errorsOut = nullptr) {
  std::vector<std::string> errors;
  auto a = StagesAsset::FromJsonText(text, "data/S.json", errors);
  if (errorsOut) *errorsOut = errors;
  return a;
}

// Checks the round trip twice: the parsed asset must serialise to the same text, and its stages
// must equal the originals by value. The two stages differ on purpose, so that optional members
// are met both set and unset, and the text contains quotes, an apostrophe and a non-ASCII letter
// that need correct escaping.
TEST(CatalogueFile, EveryMemberSurvivesARoundTrip) {
  StagesAsset a;
  a.unlockCoinBase = 7;
  a.unlockCoinScale = 1.25f;
  a.unlockAdsMax = 9;
  a.unlockStarScale = 0.75f;
  a.useRandom = true;
  a.associatedSheetId = "sheet";
  a.associatedWorksheet = "Stages";
  auto s1 = std::make_shared<StageData>(0, "Level_1", "Level_1", std::nullopt, true, true, 0, UnlockType::Star);
  s1->background = "beach";
  s1->level = 1;
  // The second step is cast from a plain number, so the list also carries a value that is not
  // spelled here by an enumerator name.
  s1->saveStep = std::vector<StageStepData>{{0, MakeupStep::FOUNDATION}, {3, static_cast<MakeupStep>(38)}};
  auto s2 = std::make_shared<StageData>(1, std::nullopt, "Zoë's \"room\"", "", false, false, -3, UnlockType::All);
  s2->idThumb = "t2";
  s2->count = 1;
  s2->countHit = 2;
  s2->unlockPay = 3;
  s2->successCount = 4;
  s2->level = 2;
  // A list that is present but empty, which is a different value from std::nullopt; the first
  // stage has a filled one.
  s2->saveStep = std::vector<StageStepData>{};
  a.list = {s1, s2};

  const std::string text = a.ToJsonText();
  EXPECT_NE(text.find("\n  \"list\": [\n"), std::string::npos) << "pretty-printed";
  std::vector<std::string> errors;
  auto b = Parse(text, &errors);
  // The streamed text is evaluated only when the assertion fails, so errors[0] is not touched on
  // the empty vector that a good parse leaves.
  ASSERT_TRUE(b) << errors[0];
  EXPECT_EQ(b->ToJsonText(), text);
  ASSERT_EQ(b->list.size(), 2u);
  EXPECT_EQ(*b->list[0], *s1);
  EXPECT_EQ(*b->list[1], *s2);
  // 1.25 is exact in binary, so plain equality is enough and no tolerance is needed.
  EXPECT_EQ(b->unlockCoinScale, 1.25f);
  EXPECT_EQ(b->associatedWorksheet, "Stages");
  // The members are those of the save file's JSON form.
  auto j = nlohmann::json::parse(text);
  // Sorted before comparing, so the check covers the set of members and not their order. The first
  // stage sets no idThumb in this test, yet the key is expected: an unset member is still written.
  // A member added to the JSON form must be added to this list too.
  std::vector<std::string> keys;
  for (auto& [k, v] : j["list"][0].items()) keys.push_back(k);
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"background", "count", "countHit", "description", "id", "idThumb",
                                            "index", "isSelected", "isUnlocked", "level", "name", "saveStep",
                                            "successCount", "unlockPay", "unlockPrice", "unlockType"}));
}

// The one stage gives only three members, with its enum values written as names instead of
// numbers. The step has no index and gets 0, and the missing id stays std::nullopt instead of
// being filled from the name.
TEST(CatalogueFile, AbsentMembersTakeDefaultsAndNamesAreAccepted) {
  auto a = Parse(R"({"list": [{"name": "Level_1", "unlockType": "Gold", "saveStep": [{"step": "LIPSTICK"}]}]})");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->unlockCoinBase, 100);
  EXPECT_EQ(a->unlockStarScale, 0.5f);
  const StageData& s = *a->list[0];
  EXPECT_EQ(s.unlockType, UnlockType::Gold);
  EXPECT_EQ(s.unlockPrice, 1);
  EXPECT_EQ(s.id, std::nullopt);
  EXPECT_EQ(s.saveStep, (std::vector<StageStepData>{{0, MakeupStep::LIPSTICK}}));
}

// Each text holds a single mistake and must give no asset and exactly one message, made of the
// file, the path to the member and the reason. Array positions in the path count from zero, so the
// bad member of the second entry is reported at list[1].colour.
TEST(CatalogueFile, ProblemsNameTheirPlace) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The large numbers are picked so that a careless narrowing would look plausible: 4294967306 is
  // 2^32 + 10 and would wrap to 10, and 18446744073709551606 is 2^64 - 10 and would turn into -10.
  // Likewise 1e308 fits a double but not a float.
  const Case cases[] = {
      {"nope", "data/S.json: <root>: not valid JSON"},
      {"[]", "data/S.json: <root>: expected an object"},
      {R"({"stages": []})", "data/S.json: stages: unknown field"},
      {R"({"list": {}})", "data/S.json: list: expected an array"},
      {R"({"unlockAdsScale": "1"})", "data/S.json: unlockAdsScale: expected a number"},
      {R"({"unlockCoinScale": 1e308})", "data/S.json: unlockCoinScale: out of range for a 32-bit float: 1e+308"},
      {R"({"associatedSheetId": null})", "data/S.json: associatedSheetId: expected a string"},
      {R"({"list": [{}, {"colour": 1}]})", "data/S.json: list[1].colour: unknown field"},
      {R"({"list": [{"level": "3"}]})", "data/S.json: list[0].level: expected an integer"},
      {R"({"list": [{"level": 4294967306}]})",
       "data/S.json: list[0].level: out of range for a 32-bit integer: 4294967306"},
      {R"({"list": [{"unlockPrice": 18446744073709551606}]})",
       "data/S.json: list[0].unlockPrice: out of range for a 32-bit integer: 18446744073709551606"},
      {R"({"list": [{"name": 3}]})", "data/S.json: list[0].name: expected a string or null"},
      {R"({"list": [{"isUnlocked": 1}]})", "data/S.json: list[0].isUnlocked: expected true or false"},
      {R"({"list": [{"unlockType": "Coins"}]})", "data/S.json: list[0].unlockType: unknown unlock type \"Coins\""},
      {R"({"list": [{"saveStep": [{"step": "LIPSTIK"}]}]})",
       "data/S.json: list[0].saveStep[0].step: unknown step \"LIPSTIK\""},
      {R"({"list": [{"saveStep": [{"index": 0, "kind": 1}]}]})",
       "data/S.json: list[0].saveStep[0].kind: unknown field"},
      {R"({"list": [{"saveStep": [null]}]})", "data/S.json: list[0].saveStep[0]: expected an object"},
      {R"({"list": [3]})", "data/S.json: list[0]: expected an object"},
      {R"({"list": [null]})", "data/S.json: list[0]: expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::string> errors;
    EXPECT_EQ(Parse(c.text, &errors), nullptr);
    // Must be an ASSERT, because the next line indexes the vector. It leaves the whole test, so
    // the cases after a failing one are not run.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], c.error);
  }
}

// Runs against the real content file. Entry i must have index i, level i + 1 and the name and id
// Level_(i + 1), so entry 2 is Level_3 with level 3, and only entry 0 may start unlocked.
TEST(ContentFiles, TheShippedStageListKeepsTheAuthoredInvariants) {
  std::vector<std::string> errors;
  auto a = StagesAsset::FromJsonText(ReadContentText("data/Stages.json", errors), "data/Stages.json", errors);
  ASSERT_TRUE(a) << (errors.empty() ? "" : errors[0]);
  // A lower bound, so stages can be added to the content without a change here.
  ASSERT_GE(a->list.size(), 3u);
  for (size_t i = 0; i < a->list.size(); ++i) {
    SCOPED_TRACE(i);
    const StageData& s = *a->list[i];
    EXPECT_EQ(s.index, static_cast<int>(i));
    EXPECT_EQ(s.level, static_cast<int>(i) + 1);
    EXPECT_EQ(s.name, "Level_" + std::to_string(i + 1));
    EXPECT_EQ(s.id, s.name);
    EXPECT_EQ(s.isUnlocked, i == 0);
    EXPECT_FALSE(s.isSelected);
    EXPECT_EQ(s.successCount, 0);
    // Shipped stages carry no progress, and that means no list at all; an empty list would fail.
    EXPECT_EQ(s.saveStep, std::nullopt);
    EXPECT_TRUE(s.background && !s.background->empty());
  }
}

// Ties the content files to each other: stage names and backgrounds are the keys into the picture
// lists. Comparing the name of the returned picture, and not just that there is one, catches a
// look-up that answers with some other picture. A background called beach, for example, must yield
// beach_bg.
TEST(ContentFiles, ThePictureListsAndSettingsLoad) {
  std::vector<std::string> errors;
  auto t = ThumbnailManager::FromJsonText(ReadContentText("data/Thumbnails.json", errors), "data/Thumbnails.json",
                                          errors);
  ASSERT_TRUE(t) << (errors.empty() ? "" : errors[0]);
  auto stages = StagesAsset::FromJsonText(ReadContentText("data/Stages.json", errors), "data/Stages.json", errors);
  ASSERT_TRUE(stages);
  // Every authored stage has its own thumbnail, before picture and win background.
  for (auto& s : stages->list) {
    // The name and background are dereferenced unchecked from here on; the stage list test above
    // is what demands that both are present.
    SCOPED_TRACE(*s->name);
    EXPECT_EQ(t->GetSpriteByLevel(*s->name)->name, *s->name);
    EXPECT_EQ(t->GetBeforeByLevel(*s->name)->name, *s->name);
    EXPECT_EQ(t->GetBgByLevel(*s->background)->name, *s->background + "_bg");
  }
  EXPECT_EQ(t->GetGamePlayBg()->name, "bg_ingame");

  auto config = GameConfigFromJsonText(ReadContentText("data/GameConfig.json", errors), "data/GameConfig.json", errors);
  ASSERT_TRUE(config) << (errors.empty() ? "" : errors[0]);
  // The shipped settings must equal the defaults in the code, so a changed default has to be
  // changed in both places.
  EXPECT_EQ(*config, GameConfig{});
  // The same vector served the loads above, and the comparison below is against the full list of
  // messages.
  errors.clear();
  EXPECT_EQ(GameConfigFromJsonText(R"({"isShowRate": 1, "levelCountdown": true, "x": 0,
      "timePlayToShowAds": 4294967306, "backgroundImage": 18446744073709551615})",
                                   "c.json", errors),
            nullptr);
  // Five bad members in one text give five messages, in the order the members stand in the text,
  // so reading goes on after the first mistake. The last number is 2^64 - 1, which would become -1
  // if it were narrowed without a check.
  EXPECT_EQ(errors, (std::vector<std::string>{
                        "c.json: isShowRate: expected true or false",
                        "c.json: levelCountdown: expected an integer",
                        "c.json: x: unknown field",
                        "c.json: timePlayToShowAds: out of range for a 32-bit integer: 4294967306",
                        "c.json: backgroundImage: out of range for a 32-bit integer: 18446744073709551615",
                    }));
}

}  // namespace
}  // namespace mk::test
