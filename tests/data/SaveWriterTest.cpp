// Graphs built in memory survive a write and a read unchanged, including the
// corners the fixtures do not reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "data/nrbf/NrbfReader.h"
#include "data/SaveFile.h"

namespace mk::test {
namespace {

using namespace mk::nrbf;

// Stages are compared by content through their pointers, so this does not tell whether two entries
// share one record. Neither list may hold a null element, since both sides are dereferenced. The
// user is compared only for being there or not.
void ExpectSameGraph(const GameData& a, const GameData& b) {
  EXPECT_EQ(a.user == nullptr, b.user == nullptr);
  EXPECT_EQ(a.typeMap, b.typeMap);
  EXPECT_EQ(a.isSetupRemoteConfig, b.isSetupRemoteConfig);
  // These assertions guard the dereferences and the indexing below. They return from this helper
  // only, and the calling test goes on.
  ASSERT_EQ(a.stages.has_value(), b.stages.has_value());
  if (!a.stages) return;
  ASSERT_EQ(a.stages->size(), b.stages->size());
  for (size_t k = 0; k < a.stages->size(); ++k) {
    SCOPED_TRACE("stage " + std::to_string(k));
    EXPECT_EQ(*(*a.stages)[k], *(*b.stages)[k]);
  }
}

// A failed read is recorded as a test failure and a default GameData is returned, so callers can
// go on comparing without checking for an error themselves.
GameData RoundTrip(const GameData& data, const NrbfWriteOptions& options = {}) {
  const auto bytes = WriteGameData(data, options);
  auto back = ReadGameData(bytes);
  EXPECT_TRUE(back.ok()) << (back.ok() ? "" : back.error().message);
  return back.ok() ? std::move(back).value() : GameData{};
}

// Builds an unlocked stage whose texts and level count from one: Stage(4) has index 4, id and name
// "Level_5" and level 5. The level is set afterwards because the constructor does not take it.
std::shared_ptr<StageData> Stage(int32_t index) {
  auto s = std::make_shared<StageData>(index, "Level_" + std::to_string(index + 1),
                                       "Level_" + std::to_string(index + 1), std::nullopt, false, true, 1,
                                       UnlockType::Star);
  s->level = index + 1;
  return s;
}

TEST(SaveWriter, EdgeValuesSurviveARoundTrip) {
  GameData data;
  data.typeMap = std::numeric_limits<int32_t>::min();
  data.isSetupRemoteConfig = true;
  auto a = Stage(0);
  a->name = "";  // empty is not absent
  a->id = "Ünïcødé ✨ 日本語 \"quoted\"\t\n";
  // Each length byte carries 7 bits, so one byte reaches 127 and two reach 16383. The 200 and
  // 20000 characters here and below fall into the next size each time.
  a->idThumb = std::string(200, 'x');     // two-byte length prefix
  a->description = std::string(20000, 'y');  // three-byte length prefix
  a->background = std::nullopt;
  a->unlockType = static_cast<UnlockType>(12345);  // a value no table names
  a->unlockPrice = -5;
  a->count = std::numeric_limits<int32_t>::max();
  a->countHit = std::numeric_limits<int32_t>::min();
  // Steps must travel as plain numbers: 38 has no name and NONE is negative, yet both have to come
  // back unchanged.
  a->saveStep = std::vector<StageStepData>{{0, MakeupStep::NONE}, {7, static_cast<MakeupStep>(38)},
                                           {-1, MakeupStep::NOSE_WAX}};
  auto b = Stage(1);
  b->saveStep = std::vector<StageStepData>{};  // started, nothing finished yet
  b->background = "bg1";
  b->description = "bg1";  // equal text in one stage may share one string object
  auto c = Stage(2);
  for (int k = 0; k < 513; ++k) c->saveStep.emplace().push_back({k, MakeupStep::POWDER});  // 511 null slots
  data.stages = std::vector{a, b, c};
  ExpectSameGraph(data, RoundTrip(data));
}

TEST(SaveWriter, NullsAndSharingKeepTheirMeaning) {
  GameData data;
  data.user = nullptr;
  data.stages = std::nullopt;
  ExpectSameGraph(data, RoundTrip(data));

  auto shared = Stage(4);
  data.stages = std::vector<std::shared_ptr<StageData>>{shared, nullptr, shared};
  // ExpectSameGraph would not do here: the list goes out with three elements and comes back with
  // two, and one of those sent is null.
  const GameData back = RoundTrip(data);
  ASSERT_EQ(back.stages->size(), 2u);  // the null element is dropped on reading
  // This compares the pointers, so the two entries must be one record again and not two equal
  // copies. The next line compares the content.
  EXPECT_EQ((*back.stages)[0], (*back.stages)[1]);
  EXPECT_EQ(*(*back.stages)[0], *shared);
}

TEST(SaveWriter, LibraryNameGoesIntoTheLibraryAndBothListTypes) {
  GameData data;
  // A stage with a step list puts both kinds of list into the file, one of stages and one of
  // steps.
  auto s = Stage(0);
  s->saveStep = std::vector<StageStepData>{{0, MakeupStep::WAX}};
  data.stages = std::vector{s};
  const NrbfWriteOptions options{"Makeover.Game, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null"};
  const auto bytes = WriteGameData(data, options);
  // Library and type names do not appear in GameData, so the test looks at the record graph
  // instead of the mapped result.
  const auto graph = ReadGraph(bytes);
  ASSERT_TRUE(graph.ok());
  ASSERT_EQ(graph->libraries.size(), 1u);
  EXPECT_EQ(graph->libraries[0].name, options.libraryName);
  std::vector<std::string_view> lists;
  for (const auto& c : graph->classes)
    if (c.name.starts_with("System.Collections.Generic.List`1")) lists.push_back(c.name);
  // The order counts too: the stage list's class must come before the step list's. The views on
  // the right point into temporary strings that live until this whole expression ends, so the
  // vector cannot be moved into a variable of its own.
  EXPECT_EQ(lists, (std::vector<std::string_view>{
                       "System.Collections.Generic.List`1[[StageData, " + options.libraryName + "]]",
                       "System.Collections.Generic.List`1[[StageStepData, " + options.libraryName + "]]"}));
  ExpectSameGraph(data, RoundTrip(data, options));
}

// Capacities grow as a List<T> does when elements are added one by one.
TEST(SaveWriter, ListCapacityFollowsTheGrowthOfAddedElements) {
  // The first element brings the capacity to 4 and each overflow doubles it: 5 elements need 8, 40
  // go through 8, 16 and 32 to 64, and 513 are one too many for 512 and get 1024.
  const std::pair<size_t, uint32_t> cases[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {40, 64}, {513, 1024}};
  for (const auto& [size, capacity] : cases) {
    SCOPED_TRACE(size);
    GameData data;
    data.stages.emplace();
    for (size_t k = 0; k < size; ++k) data.stages->push_back(Stage(int32_t(k)));
    const auto bytes = WriteGameData(data);
    const auto graph = ReadGraph(bytes);
    ASSERT_TRUE(graph.ok());
    // Stage() leaves the step list absent, so the first array in the graph is the one behind the
    // stage list. Its length counts unused slots as well: five stages give 8.
    const auto array = std::find_if(graph->nodes.begin(), graph->nodes.end(),
                                    [](const Node& n) { return n.kind == NodeKind::Array; });
    ASSERT_NE(array, graph->nodes.end());
    EXPECT_EQ(array->length, capacity);
  }
}

}  // namespace
}  // namespace mk::test
