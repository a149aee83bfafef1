// How the save graph maps onto the game's records: by member name, whatever
// the order, types or extra members of the classes that wrote it.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "data/SaveFile.h"
#include "data/SaveGraphBuilder.h"
#include "data/detail/SaveReadPaths.h"

namespace mk::test {
namespace {

using namespace mk::nrbf;

// Read as the game reads it, and held to what the graph reader alone makes
// of the same bytes (the direct reader may have taken them).
GameData MustRead(const std::vector<uint8_t>& bytes) {
  auto data = ReadGameData(bytes);
  EXPECT_TRUE(data.ok()) << (data.ok() ? "" : data.error().message);
  if (!data.ok()) return GameData{};
  ReadWork work;
  auto graph = ReadGameDataThroughGraph(bytes, work);
  EXPECT_TRUE(graph.ok()) << (graph.ok() ? "" : graph.error().message);
  if (graph.ok()) {
    EXPECT_EQ(WriteGameData(data.value()), WriteGameData(graph.value()));
  }
  return std::move(data).value();
}

std::vector<int32_t> Levels(const GameData& d) {
  std::vector<int32_t> levels;
  for (const auto& s : d.stages.value_or(std::vector<std::shared_ptr<StageData>>{}))
    levels.push_back(s ? s->level : -999);
  return levels;
}

// A later version's StageData: members reordered, renamed types (Int16 and
// Int64 for ints, an enum as a bare Int32), extras of all kinds; what is not
// there keeps its default.
TEST(SaveMapping, MatchesMembersByNameWhateverTheClassLooksLike) {
  const auto bytes = SaveWithStages(1, 1, [](NrbfWriter& w) { w.Reference(10); }, [](NrbfWriter& w) {
    const MemberSpec members[] = {
        {"bonus", Prim(PrimitiveType::Double)},   {"unlockPay", Prim(PrimitiveType::Int16)},
        {"name", Str()},                          {"extra", Obj()},
        {"level", Prim(PrimitiveType::Int64)},    {"unlockType", Prim(PrimitiveType::Int32)},
        {"isUnlocked", Prim(PrimitiveType::Boolean)}, {"saveStep", Obj()},
        {"description", Str()},
    };
    w.ClassWithMembersAndTypes(10, "Game.Levels.StageData", members, kLib);
    w.U64(0x3ff0000000000000);  // bonus 1.0
    w.U8(0xf9);  // unlockPay -7 as Int16
    w.U8(0xff);
    w.String(11, "Level_9");
    w.Reference(1);  // an extra member pointing back at the root: never followed
    w.U64(9);        // level as Int64
    w.Int32(9999);   // unlockType as a bare number
    w.Boolean(true);
    w.Null();  // saveStep
    w.Null();  // description
  });
  const GameData d = MustRead(bytes);
  ASSERT_TRUE(d.stages && d.stages->size() == 1);
  const StageData& s = *d.stages->front();
  EXPECT_EQ(s.name, "Level_9");
  EXPECT_EQ(s.level, 9);
  EXPECT_EQ(s.unlockPay, -7);
  EXPECT_EQ(s.unlockType, UnlockType::All);
  EXPECT_TRUE(s.isUnlocked);
  EXPECT_FALSE(s.saveStep);
  StageData defaults;
  EXPECT_EQ(s.unlockPrice, defaults.unlockPrice);
  EXPECT_EQ(s.id, std::nullopt);
  EXPECT_EQ(d.typeMap, -1);  // GameData had no typeMap member
}

// Only the first _size items count; a bad _size is clamped to the array and
// a missing one takes it all. Nulls inside the size are dropped.
TEST(SaveMapping, ListSizeIsClampedToTheArray) {
  struct Case {
    std::optional<int32_t> size;
    std::vector<int32_t> levels;
  };
  const Case cases[] = {
      {2, {1, 2}}, {0, {}}, {-5, {}}, {1000, {1, 2, 3}}, {std::nullopt, {1, 2, 3}}, {4, {1, 2, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size ? std::to_string(*c.size) : "no _size");
    const auto bytes = SaveWithStages(
        6, c.size,
        [](NrbfWriter& w) {
          w.Reference(10);
          w.Reference(11);
          w.Null();
          w.Reference(12);
          w.Nulls(2);
        },
        [](NrbfWriter& w) {
          LevelOnlyStage(w, 10, 1, true);
          LevelOnlyStage(w, 11, 2, false);
          LevelOnlyStage(w, 12, 3, false);
        });
    EXPECT_EQ(Levels(MustRead(bytes)), c.levels);
  }
}

// Elements that are not StageData objects (strings, other classes, the root
// itself) are skipped; a stage listed twice is one shared record.
TEST(SaveMapping, ForeignElementsAreSkippedAndSharedStagesStayShared) {
  const auto bytes = SaveWithStages(
      5, 5,
      [](NrbfWriter& w) {
        w.Reference(10);
        w.String(20, "not a stage");
        w.Reference(1);
        w.Reference(10);
        w.Reference(21);
      },
      [](NrbfWriter& w) {
        LevelOnlyStage(w, 10, 7, true);
        const MemberSpec members[] = {{"level", Prim(PrimitiveType::Int32)}};
        w.ClassWithMembersAndTypes(21, "BonusData", members, kLib);
        w.Int32(8);
      });
  const GameData d = MustRead(bytes);
  EXPECT_EQ(Levels(d), (std::vector<int32_t>{7, 7}));
  EXPECT_EQ((*d.stages)[0], (*d.stages)[1]);
}

// Enums come as boxed objects with value__, as bare numbers, or boxed in an
// object-typed member; null leaves the default.
TEST(SaveMapping, EnumMembersTakeEveryFormTheFormatterUses) {
  const auto bytes = SaveWithStages(1, 1, [](NrbfWriter& w) { w.Reference(10); }, [](NrbfWriter& w) {
    const MemberSpec members[] = {{"unlockType", Obj()}, {"saveStep", Obj()}};
    w.ClassWithMembersAndTypes(10, "StageData", members, kLib);
    w.Null();
    w.Reference(11);
    const MemberSpec list[] = {{"_items", Obj()}, {"_size", Prim(PrimitiveType::Int32)}};
    w.SystemClassWithMembersAndTypes(11, "List`1", list);
    w.Reference(12);
    w.Int32(3);
    w.SingleArray(12, 3, Obj());
    const MemberSpec step[] = {{"index", Prim(PrimitiveType::Int32)}, {"step", Obj()}};
    w.ClassWithMembersAndTypes(13, "StageStepData", step, kLib);
    w.Int32(0);
    const MemberSpec value[] = {{"value__", Prim(PrimitiveType::Int32)}};
    w.ClassWithMembersAndTypes(-14, "MakeupStep", value, kLib);
    w.Int32(49);
    w.ClassWithId(15, 13);
    w.Int32(1);
    w.U8(uint8_t(RecordType::MemberPrimitiveTyped));
    w.U8(uint8_t(PrimitiveType::Int64));
    w.U64(uint64_t(-1));
    w.ClassWithId(16, 13);
    w.Int32(2);
    w.Null();
  });
  const GameData d = MustRead(bytes);
  ASSERT_TRUE(d.stages && d.stages->size() == 1);
  const StageData& s = *d.stages->front();
  EXPECT_EQ(s.unlockType, UnlockType::Star);
  const std::vector<StageStepData> expected = {
      {0, MakeupStep::POWDER}, {1, MakeupStep::NONE}, {2, MakeupStep::FACIAL_FOAM_SPRAY}};
  EXPECT_EQ(s.saveStep, expected);
}

TEST(SaveMapping, NullUserAndStagesReadAsNone) {
  NrbfWriter w;
  w.Header(1);
  w.Library(kLib, "Lib");
  const MemberSpec game[] = {{"user", Obj()}, {"stages", Obj()}, {"typeMap", Prim(PrimitiveType::Int32)}};
  w.ClassWithMembersAndTypes(1, "Save.GameData", game, kLib);
  w.Null();
  w.Null();
  w.Int32(5);
  w.MessageEnd();
  const GameData d = MustRead(w.Take());
  EXPECT_EQ(d.user, nullptr);
  EXPECT_FALSE(d.stages);
  EXPECT_EQ(d.typeMap, 5);
}

// Ill-formed strings are repaired as .NET's decoder would, not rejected.
TEST(SaveMapping, InvalidUtf8BecomesReplacementCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"plain", "plain"},
      {"\xf0\x9f\x98\x80 ok", "\xf0\x9f\x98\x80 ok"},
      {"a\xff" "b", "a\xef\xbf\xbd" "b"},
      {"cut\xe2\x82", "cut\xef\xbf\xbd"},
      {"\xed\xa0\x80", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd"},  // an encoded surrogate
      {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},                  // an overlong slash
  };
  for (const auto& c : cases) {
    const std::string& raw = c.first;
    const auto bytes = SaveWithStages(1, 1, [](NrbfWriter& w) { w.Reference(10); }, [&](NrbfWriter& w) {
      const MemberSpec members[] = {{"name", Str()}};
      w.ClassWithMembersAndTypes(10, "StageData", members, kLib);
      w.String(11, raw);
    });
    const GameData d = MustRead(bytes);
    ASSERT_TRUE(d.stages && d.stages->size() == 1);
    EXPECT_EQ(d.stages->front()->name, c.second);
  }
}

// A known member holding the wrong kind of value is an error that names the
// class, its record's offset and the member.
TEST(SaveMapping, WrongKindsOfValueAreErrorsNamingTheMember) {
  struct Case {
    const char* name;
    MemberSpec member;
    std::function<void(NrbfWriter&)> value;
    const char* message;
  };
  const Case cases[] = {
      {"level", {"level", Str()}, [](NrbfWriter& w) { w.String(11, "1"); },
       "member 'level': expected an integer, found a string"},
      {"isUnlocked", {"isUnlocked", Prim(PrimitiveType::Int32)}, [](NrbfWriter& w) { w.Int32(1); },
       "member 'isUnlocked': expected a Boolean, found a value of type Int32"},
      {"name", {"name", Prim(PrimitiveType::Int32)}, [](NrbfWriter& w) { w.Int32(1); },
       "member 'name': expected a string, found a value of type Int32"},
      {"index", {"index", Prim(PrimitiveType::Int64)}, [](NrbfWriter& w) { w.U64(uint64_t(1) << 40); },
       "member 'index': value 1099511627776 does not fit a 32-bit integer"},
      {"count", {"count", Prim(PrimitiveType::UInt32)}, [](NrbfWriter& w) { w.U32(0x80000000u); },
       "does not fit a 32-bit integer"},
      {"saveStep", {"saveStep", Prim(PrimitiveType::Int32)}, [](NrbfWriter& w) { w.Int32(0); },
       "member 'saveStep': expected a list, found a value of type Int32"},
      {"unlockType", {"unlockType", Str()}, [](NrbfWriter& w) { w.String(11, "Star"); },
       "member 'unlockType': expected an integer, found a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto bytes = SaveWithStages(1, 1, [](NrbfWriter& w) { w.Reference(10); }, [&](NrbfWriter& w) {
      w.ClassWithMembersAndTypes(10, "StageData", {&c.member, 1}, kLib);
      c.value(w);
    });
    auto d = ReadGameData(bytes);
    ASSERT_FALSE(d.ok());
    EXPECT_NE(d.error().message.find(c.message), std::string::npos) << d.error().message;
    // The offset is that of the stage's own record: ClassWithMembersAndTypes, id 10.
    const uint8_t head[] = {5, 10, 0, 0, 0};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(head), std::end(head)) - bytes.begin();
    EXPECT_EQ(d.error().offset, size_t(at));
    EXPECT_NE(d.error().message.find("StageData at byte " + std::to_string(at)), std::string::npos);
  }
}

// References that loop back to an ancestor meet a position expecting another
// kind of object: the loop is cut or reported, never followed.
TEST(SaveMapping, ReferenceCyclesAreCutOrReported) {
  // The stage list's array holds itself and the list.
  auto d = ReadGameData(SaveWithStages(2, 2, [](NrbfWriter& w) {
    w.Reference(5);
    w.Reference(4);
  }));
  ASSERT_TRUE(d.ok()) << d.error().message;
  EXPECT_TRUE(d->stages && d->stages->empty());

  // A stage whose step list is the stage list it sits in.
  d = ReadGameData(SaveWithStages(1, 1, [](NrbfWriter& w) { w.Reference(10); }, [](NrbfWriter& w) {
    const MemberSpec members[] = {{"saveStep", Obj()}, {"level", Prim(PrimitiveType::Int32)}};
    w.ClassWithMembersAndTypes(10, "StageData", members, kLib);
    w.Reference(4);
    w.Int32(6);
  }));
  ASSERT_TRUE(d.ok()) << d.error().message;
  ASSERT_EQ(d->stages->size(), 1u);
  EXPECT_EQ(d->stages->front()->saveStep, std::vector<StageStepData>{});

  // A list whose _items is the list itself.
  NrbfWriter w;
  w.Header(1);
  const MemberSpec game[] = {{"stages", Obj()}};
  w.SystemClassWithMembersAndTypes(1, "GameData", game);
  w.Reference(4);
  const MemberSpec list[] = {{"_items", Obj()}};
  w.SystemClassWithMembersAndTypes(4, "List`1", list);
  w.Reference(4);
  w.MessageEnd();
  d = ReadGameData(w.Take());
  ASSERT_FALSE(d.ok());
  EXPECT_NE(d.error().message.find("member '_items': expected an array"), std::string::npos) << d.error().message;
}

}  // namespace
}  // namespace mk::test
