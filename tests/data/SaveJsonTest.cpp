// The JSON form of save files: the fixtures' JSON reads back to the same
// graph (and, for graphs the game makes, to the very same file bytes), and
// JSON that does not fit is an error naming its path.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "data/SaveFile.h"
#include "data/SaveJson.h"
#include "data/SaveTestSupport.h"

namespace mk::test {
namespace {

using namespace mk::nrbf;
using nlohmann::json;

// The two sides are compared as parsed values, so spacing and member order in a fixture do not
// matter. The member set does: GameDataToJson must write exactly the members the fixture has, with
// none added or left out.
TEST(SaveJson, FixtureJsonReadsBackToItself) {
  MK_REQUIRE_SHARED_FIXTURES();
  for (const auto& e : std::filesystem::directory_iterator(SaveFixtureDir())) {
    // The .gd files lie in the same directory and are passed over here.
    if (e.path().extension() != ".json") continue;
    SCOPED_TRACE(e.path().filename().string());
    const json expected = json::parse(ReadText(e.path()));
    auto data = GameDataFromJson(expected);
    // ASSERT leaves the whole test at the first fixture that fails, which keeps data.value() from
    // being called on an error.
    ASSERT_TRUE(data.ok()) << data.error().message;
    EXPECT_EQ(GameDataToJson(data.value()), expected);
  }
}

// What `makeover save write` does with a dump of a file the game wrote.
TEST(SaveJson, JsonOfAGameWrittenFileWritesTheSameBytes) {
  MK_REQUIRE_SHARED_FIXTURES();
  for (const char* name : {"three_stages", "forty_stages"}) {
    SCOPED_TRACE(name);
    auto data = GameDataFromJson(json::parse(ReadText(SaveFixtureDir() / (std::string(name) + ".json"))));
    ASSERT_TRUE(data.ok()) << data.error().message;
    // Comparing bytes is stricter than comparing records: it also covers layout, such as record
    // order and list capacities, that a comparison of values would let through.
    EXPECT_EQ(WriteGameData(data.value()), ReadBytes(SaveFixtureDir() / (std::string(name) + ".gd")));
  }
}

TEST(SaveJson, MissingMembersTakeRecordDefaultsAndNullsMeanNone) {
  auto empty = GameDataFromJson(json::object());
  ASSERT_TRUE(empty.ok());
  EXPECT_NE(empty->user, nullptr);
  // Comparing the optional with an empty vector fails for an absent list as well as for a filled
  // one. A missing "stages" therefore means an empty list, while the explicit null further down
  // means no list.
  EXPECT_EQ(empty->stages, std::vector<std::shared_ptr<StageData>>{});
  EXPECT_EQ(empty->typeMap, -1);

  auto d = GameDataFromJson(json::parse(R"({"user": null, "stages": [null, {"level": 3}, null]})"));
  ASSERT_TRUE(d.ok()) << d.error().message;
  EXPECT_EQ(d->user, nullptr);
  ASSERT_EQ(d->stages->size(), 1u);
  // The whole record is compared, so every member but level must have kept its default. Of the
  // three array elements only the middle one is left, because null elements are dropped.
  StageData expected;
  expected.level = 3;
  EXPECT_EQ(*d->stages->front(), expected);

  auto none = GameDataFromJson(json::parse(R"({"stages": null})"));
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(none->stages);
}

TEST(SaveJson, IllFittingJsonNamesItsPath) {
  // The numbers sit just outside the 32-bit range or would look valid after a careless cast:
  // 4294967306 is 2^32 + 10 and would wrap to 10, and 18446744073709551606 is 2^64 - 10 and would
  // pass for -10.
  const std::pair<const char*, const char*> cases[] = {
      {R"([])", "<root>: expected an object"},
      {R"({"stages": [{}, {}, {}, {"unlockPrice": "1"}]})", "stages[3].unlockPrice: expected an integer"},
      {R"({"stages": [{"unlockPrice": 1.5}]})", "stages[0].unlockPrice: expected an integer"},
      {R"({"typeMap": 2147483648})", "typeMap: out of range for a 32-bit integer: 2147483648"},
      {R"({"typeMap": -2147483649})", "typeMap: out of range for a 32-bit integer: -2147483649"},
      {R"({"stages": [{"level": 4294967306}]})", "stages[0].level: out of range for a 32-bit integer: 4294967306"},
      {R"({"stages": [{"saveStep": [{"step": 18446744073709551606}]}]})",
       "stages[0].saveStep[0].step: out of range for a 32-bit integer: 18446744073709551606"},
      {R"({"isSetupRemoteConfig": 0})", "isSetupRemoteConfig: expected true or false"},
      {R"({"user": []})", "user: expected an object"},
      {R"({"user": {"nick": "Ana"}})", "user.nick: unknown field"},
      {R"({"stages": {}})", "stages: expected an array or null"},
      {R"({"stages": [5]})", "stages[0]: expected an object"},
      {R"({"stages": [{"name": 5}]})", "stages[0].name: expected a string or null"},
      {R"({"stages": [{"unlcokPrice": 1}]})", "stages[0].unlcokPrice: unknown field"},
      {R"({"stages": [{"saveStep": [{"index": 0, "step": "POWDER"}]}]})",
       "stages[0].saveStep[0].step: expected an integer"},
      {R"({"stages": [{"saveStep": {}}]})", "stages[0].saveStep: expected an array or null"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    auto d = GameDataFromJson(json::parse(text));
    ASSERT_FALSE(d.ok());
    EXPECT_EQ(d.error().message, message);
    // The expected path is whatever stands before the first ": " of the message, so
    // "stages[0].level: out of range..." gives "stages[0].level". The root is the exception: its
    // message says <root> but its path is empty.
    const std::string path = std::string(message).substr(0, std::string(message).find(": "));
    EXPECT_EQ(d.error().path, path == "<root>" ? "" : path);
  }
}

}  // namespace
}  // namespace mk::test
