// The save file is outside bytes: damaged, truncated or made to hurt. Every
// such input must come back as an error (or a harmless graph) without a
// crash, a hang or an allocation its size cannot justify. "Quickly" is held
// as the work the readers count, against a linear function of the input's
// size: a loaded machine cannot make that flaky (timings live in bench/).
#include <gtest/gtest.h>

#include <functional>

#include "data/nrbf/NrbfReader.h"
#include "data/SaveFile.h"
#include "data/SaveGraphBuilder.h"
#include "data/SaveTestSupport.h"

namespace mk::test {
namespace {

using namespace mk::nrbf;

// A bound no honest reader comes near and a runaway one soon passes.
size_t LinearIn(size_t inputSize) { return 8 * inputSize + 64; }

// A file that would make the save mapping walk the same values again and again.
void ExpectStoppedByTheBudget(const std::vector<uint8_t>& bytes) {
  // The counter is checked before the outcome, so a reader that fails only after a runaway walk is
  // still caught. The message must be the budget's own: a file rejected as malformed would prove
  // nothing about repeated walks.
  ReadWork work;
  auto d = ReadGameData(bytes, &work);
  EXPECT_LE(work.Total(), LinearIn(bytes.size()));
  ASSERT_FALSE(d.ok());
  EXPECT_NE(d.error().message.find("more often than its size can account for"), std::string::npos)
      << d.error().message;
}

// Cuts each fixture at every length from 0 to one byte short of the whole. An offset beyond n
// would mean the reader reports a place it was never given. The first failure ends the test, so
// the printed length is the shortest bad prefix of that fixture.
TEST(NrbfHostile, EveryTruncationOfAFixtureIsAnError) {
  MK_REQUIRE_SHARED_FIXTURES();
  for (const char* name : {"three_stages", "newer_version", "forty_stages"}) {
    SCOPED_TRACE(name);
    const auto bytes = ReadBytes(SaveFixtureDir() / (std::string(name) + ".gd"));
    for (size_t n = 0; n < bytes.size(); ++n) {
      auto d = ReadGameData(std::span(bytes.data(), n));
      ASSERT_FALSE(d.ok()) << "prefix of " << n << " bytes";
      ASSERT_LE(d.error().offset, n) << d.error().message;
    }
  }
}

// Success is allowed here: a changed byte inside a number may still leave a well-formed save. What
// must hold is that the call returns and that an error points inside the input.
TEST(NrbfHostile, BitFlipsAnywhereAreHandled) {
  MK_REQUIRE_SHARED_FIXTURES();
  for (const char* name : {"three_stages", "newer_version"}) {
    SCOPED_TRACE(name);
    auto bytes = ReadBytes(SaveFixtureDir() / (std::string(name) + ".gd"));
    for (size_t k = 0; k < bytes.size(); ++k) {
      // 0x01 makes a small change, for example record type 16 into 17, and 0xff inverts the whole
      // byte, which turns 0x03 into 0xfc. Applying the same mask again restores the byte, so each
      // read sees a single damaged byte.
      for (uint8_t mask : {0x01, 0xff}) {
        bytes[k] ^= mask;
        auto d = ReadGameData(bytes);
        if (!d.ok()) {
          ASSERT_LE(d.error().offset, bytes.size()) << d.error().message;
        }
        bytes[k] ^= mask;
      }
    }
  }
}

struct HostileCase {
  const char* name;
  std::function<void(Bytes&)> build;  // after the header and library
  const char* message;
  // True in rows that leave it out. Rows that set false own the input from byte 0, as needed to
  // test an empty file or a bad header.
  bool header = true;
};

// The offsets in the messages follow from the prefix: header and library take 17 + 9 = 26 bytes,
// so the first record built here starts at byte 26. The first element of an object array comes 1 +
// 4 + 4 bytes later (type, id, length), at byte 35.
std::vector<HostileCase> HostileCases() {
  const int32_t max = 0x7fffffff;
  return {
      {"empty", [](Bytes&) {}, "input is empty", false},
      {"no header", [](Bytes& b) { b.U8(5).I32(1); }, "does not start with a SerializationHeader", false},
      {"future version", [](Bytes& b) { b.U8(0).I32(1).I32(-1).I32(2).I32(0); },
       "unsupported format version 2.0", false},
      {"no MessageEnd", [](Bytes&) {}, "before MessageEnd"},
      {"header again", [](Bytes& b) { b.Header(); }, "SerializationHeader at byte 26: not allowed here"},
      {"reference between objects", [](Bytes& b) { b.U8(9).I32(1); }, "MemberReference at byte 26: not allowed"},
      {"method call", [](Bytes& b) { b.U8(21).I32(0); }, "BinaryMethodCall at byte 26: remoting method calls"},
      {"method return", [](Bytes& b) { b.U8(22).I32(0); }, "BinaryMethodReturn at byte 26: remoting"},
      {"unknown record", [](Bytes& b) { b.U8(99); }, "unknown record type 99 at byte 26"},
      {"2^31 Int64 elements in a tiny file", [=](Bytes& b) { b.U8(15).I32(1).I32(max).U8(9).I64(0); },
       "ArraySinglePrimitive at byte 26: claims 2147483647 Int64 elements but only 8 bytes remain"},
      {"2^31 objects in a tiny file",
       [=](Bytes& b) {
         // Sixty one-byte nulls stand where 2147483647 elements are claimed. The 95-byte file
         // allows 8 * 95 + 64 = 824 units of work, so a reader that did work for each claimed
         // element up front would break the limit.
         b.U8(16).I32(1).I32(max);
         for (int k = 0; k < 60; ++k) b.U8(10);
       },
       "ArraySingleObject at byte 26: input ends inside the record"},
      {"2^31 class elements", [=](Bytes& b) { b.U8(7).I32(1).U8(0).I32(1).I32(max).U8(4).Str("S").I32(2); },
       "BinaryArray at byte 26: input ends inside the record"},
      {"2^31-byte string", [](Bytes& b) { b.U8(6).I32(1).Raw({0xff, 0xff, 0xff, 0xff, 0x07}).Str("abc"); },
       "string claims 2147483647 bytes but only 4 remain"},
      {"string length past 31 bits", [](Bytes& b) { b.U8(6).I32(1).Raw({0xff, 0xff, 0xff, 0xff, 0x8f}); },
       "string length does not fit 31 bits"},
      {"2^31 members", [=](Bytes& b) { b.U8(5).I32(1).Str("A").I32(max).Str("a"); }, "claims 2147483647 members"},
      {"negative member count", [](Bytes& b) { b.U8(4).I32(1).Str("A").I32(-1); }, "member count is negative"},
      {"negative array length", [](Bytes& b) { b.U8(16).I32(1).I32(-1); }, "array length is negative"},
      {"rank 0", [](Bytes& b) { b.U8(7).I32(1).U8(2).I32(0); }, "invalid rank 0"},
      {"rank 10^6", [](Bytes& b) { b.U8(7).I32(1).U8(2).I32(1000000); }, "invalid rank 1000000"},
      {"dimensions multiply past 2^31",
       [](Bytes& b) { b.U8(7).I32(1).U8(2).I32(3).I32(65536).I32(65536).I32(65536); }, "more than 2^31"},
      {"invalid array type", [](Bytes& b) { b.U8(7).I32(1).U8(6).I32(1); }, "invalid array type 6"},
      {"invalid primitive type", [](Bytes& b) { b.U8(15).I32(1).I32(1).U8(4); }, "invalid primitive type 4"},
      {"invalid member type", [](Bytes& b) { b.U8(4).I32(1).Str("A").I32(1).Str("m").U8(9); },
       "invalid member type 9"},
      {"bad Char", [](Bytes& b) { b.U8(15).I32(1).I32(1).U8(3).U8(0xff); }, "invalid UTF-8"},
      {"MessageEnd inside an array", [](Bytes& b) { b.U8(16).I32(1).I32(1).U8(11); },
       "MessageEnd at byte 35: comes inside ArraySingleObject at byte 26"},
      {"null run in a class", [](Bytes& b) { b.U8(4).I32(1).Str("A").I32(1).Str("m").U8(2).U8(13).U8(2); },
       "a run of nulls can only stand inside an array"},
      {"null run past the array", [](Bytes& b) { b.U8(16).I32(1).I32(2).U8(13).U8(3); },
       "a run of 3 nulls overruns the array's remaining 2 elements"},
      {"empty null run", [](Bytes& b) { b.U8(16).I32(1).I32(2).U8(14).I32(0); }, "a run of zero nulls"},
      {"id defined twice", [](Bytes& b) { b.U8(6).I32(1).Str("a").U8(6).I32(1).Str("b"); },
       "object id 1 is defined twice"},
      {"reference to nothing", [](Bytes& b) { b.U8(16).I32(1).I32(1).U8(9).I32(77).End(); },
       "MemberReference at byte 35: object id 77 is never defined"},
      {"metadata of nothing", [](Bytes& b) { b.U8(1).I32(1).I32(50); }, "refers to class metadata of object 50"},
      {"library of nothing", [](Bytes& b) { b.U8(5).I32(1).Str("A").I32(0).I32(7); }, "library id 7 was not defined"},
      {"library twice", [](Bytes& b) { b.Library(2); }, "library id 2 is defined twice"},
      {"typed String record", [](Bytes& b) { b.U8(16).I32(1).I32(1).U8(8).U8(18).Str("x"); },
       "MemberPrimitiveTyped at byte 35: cannot carry a String"},
      {"root never defined", [](Bytes& b) { b.U8(6).I32(5).Str("x").End(); }, "root object id 1 is never defined"},
      {"root is a string", [](Bytes& b) { b.U8(6).I32(1).Str("x").End(); }, "is a string, not GameData"},
      {"unprintable class name", [](Bytes& b) { b.U8(5).I32(1).Str("G\x01\xff").I32(0).I32(2).End(); },
       "root object at byte 26 is a G\\x01\\xff, not GameData"},
      // Null-typed values take no bytes: a class of many of them, repeated,
      // would otherwise stand for far more values than the file holds.
      {"members of type Null",
       [](Bytes& b) {
         b.U8(16).I32(1).I32(20000);
         // The record lists all member names, then a kind byte per member (0, primitive), then a
         // primitive type per member (17, Null), then library id 2. Null values have no bytes, so
         // the next array element follows at once.
         b.U8(5).I32(2).Str("Nothing").I32(2000);
         for (int k = 0; k < 2000; ++k) b.Str("m" + std::to_string(k));
         for (int k = 0; k < 2000; ++k) b.U8(0);
         for (int k = 0; k < 2000; ++k) b.U8(17);
         b.I32(2);
         // Each repeat costs 9 bytes and stands for 2000 values. With the first object that makes
         // 20000 * 2000 = 40 million values in about 195 KB, so a check on the remaining bytes
         // alone would not stop it.
         for (int k = 3; k < 20002; ++k) b.U8(1).I32(k).I32(2);
         b.End();
       },
       "more values than the input's size can account for"},
      {"2^31 elements of type Null", [=](Bytes& b) { b.U8(7).I32(1).U8(0).I32(1).I32(max).U8(0).U8(17).End(); },
       "more values than the input's size can account for"},
  };
}

TEST(NrbfHostile, CraftedInputsFailWithTheirRecordAndOffset) {
  for (const auto& c : HostileCases()) {
    SCOPED_TRACE(c.name);
    Bytes b;
    if (c.header) b.Header().Library();
    c.build(b);
    ReadWork work;
    auto d = ReadGameData(b.bytes(), &work);
    EXPECT_LE(work.Total(), LinearIn(b.bytes().size()));
    ASSERT_FALSE(d.ok());
    EXPECT_NE(d.error().message.find(c.message), std::string::npos) << d.error().message;
    EXPECT_LE(d.error().offset, b.bytes().size());
  }
}

// Nesting far deeper than any call stack could follow: a chain of inline
// objects and one of inline arrays, 200 000 levels each.
TEST(NrbfHostile, DeepNestingNeedsNoRecursion) {
  constexpr int kDepth = 200000;
  Bytes objects;
  objects.Header().Library();
  // Object 1 carries the class layout: one member of type Object (2), in library 2. Every later
  // object reuses that layout and is the member value of the one before, so no object is complete
  // until the last one is.
  objects.U8(5).I32(1).Str("Node").I32(1).Str("next").U8(2).I32(2);
  // Starts at 2 because object 1 is written above, which gives kDepth nodes in all. Object id 2
  // and library id 2 stand side by side: the two kinds of id do not clash.
  for (int k = 2; k <= kDepth; ++k) objects.U8(1).I32(k).I32(1);
  objects.U8(10).End();
  Bytes arrays;
  arrays.Header();
  for (int k = 1; k <= kDepth; ++k) arrays.U8(16).I32(k).I32(1);
  arrays.U8(10).End();

  for (const Bytes* b : {&objects, &arrays}) {
    ReadWork work;
    auto graph = ReadGraph(b->bytes(), &work);
    ASSERT_TRUE(graph.ok()) << graph.error().message;
    EXPECT_EQ(graph->nodes.size(), size_t(kDepth));
    EXPECT_LE(work.Total(), LinearIn(b->bytes().size()));
    auto d = ReadGameData(b->bytes());
    ASSERT_FALSE(d.ok());
    EXPECT_NE(d.error().message.find("not GameData"), std::string::npos);
    auto cut = b->bytes();
    // Drops the closing null and the MessageEnd, one byte each, so the input ends with all 200000
    // levels still open. The bytes were copied into cut, so the builders keep their data.
    cut.resize(cut.size() - 2);
    EXPECT_FALSE(ReadGraph(cut).ok());
  }
}

// Lengths the input can honestly hold cost nothing either: a list whose
// array is 2^31 - 1 null slots reads at once as an empty list.
TEST(NrbfHostile, HugeNullRunsAreNeverExpanded) {
  // A single run covers every slot, so the file stays small while both counts are at the 31-bit
  // maximum. Expanding the run would break the work limit.
  const auto bytes = SaveWithStages(0x7fffffff, 0x7fffffff, [](NrbfWriter& w) { w.Nulls(0x7fffffff); });
  ReadWork work;
  auto d = ReadGameData(bytes, &work);
  EXPECT_LE(work.Total(), LinearIn(bytes.size()));
  ASSERT_TRUE(d.ok()) << d.error().message;
  EXPECT_TRUE(d->stages && d->stages->empty());
}

// One step list shared by every stage would be copied into each: the copies
// are capped by what the file's size could hold.
TEST(NrbfHostile, SharedStepListsCannotMultiplyWork) {
  // Fully copied, this would be 3000 * 2000 = 6 million steps, although the file holds just 2000
  // step records and 3000 stage records.
  constexpr int32_t kSteps = 2000, kStages = 3000;
  const auto bytes = SaveWithStages(
      kStages, kStages,
      [&](NrbfWriter& w) {
        // These are forward references: stages 100 to 3099 are defined by the second callback. Ids
        // must not overlap, so the list and its array take 10 and 11 and the steps start at 20000.
        for (int32_t k = 0; k < kStages; ++k) w.Reference(100 + k);
      },
      [&](NrbfWriter& w) {
        const MemberSpec stage[] = {{"saveStep", Obj()}};
        w.ClassWithMembersAndTypes(100, "StageData", stage, kLib);
        w.Reference(10);
        for (int32_t k = 1; k < kStages; ++k) {
          w.ClassWithId(100 + k, 100);
          w.Reference(10);
        }
        const MemberSpec list[] = {{"_items", Obj()}, {"_size", Prim(PrimitiveType::Int32)}};
        w.SystemClassWithMembersAndTypes(10, "List`1", list);
        w.Reference(11);
        w.Int32(kSteps);
        w.SingleArray(11, kSteps, Obj());
        const MemberSpec step[] = {{"index", Prim(PrimitiveType::Int32)}};
        w.ClassWithMembersAndTypes(20000, "StageStepData", step, kLib);
        w.Int32(0);
        for (int32_t k = 1; k < kSteps; ++k) {
          w.ClassWithId(20000 + k, 20000);
          w.Int32(k);
        }
      });
  ExpectStoppedByTheBudget(bytes);
}

// The same list under many members of the root would be walked once for
// each of them.
TEST(NrbfHostile, AListUnderManyMembersIsNotWalkedOverAndOver) {
  // 4000 members that each lead to the same 4000 elements make 16 million visits, while the file
  // grows only with the sum of the two counts.
  constexpr int32_t kMembers = 4000, kStages = 4000;
  NrbfWriter w;
  w.Header(1);
  w.Library(kLib, "Lib");
  // All members share the name stages, so a mapping that acts on every member of that name would
  // handle the list 4000 times.
  std::vector<MemberSpec> game(kMembers, MemberSpec{"stages", Obj()});
  w.ClassWithMembersAndTypes(1, "GameData", game, kLib);
  for (int32_t k = 0; k < kMembers; ++k) w.Reference(4);
  const MemberSpec list[] = {{"_items", Obj()}};
  w.SystemClassWithMembersAndTypes(4, "System.Collections.Generic.List`1[[StageData, Lib]]", list);
  w.Reference(5);
  w.SingleArray(5, kStages, Cls("StageData"));
  // All slots point to one stage, so an element costs the file only a reference. The stage itself
  // is written after the array.
  for (int32_t k = 0; k < kStages; ++k) w.Reference(10);
  LevelOnlyStage(w, 10, 1, true);
  w.MessageEnd();
  const auto bytes = w.Take();
  ExpectStoppedByTheBudget(bytes);
}

}  // namespace
}  // namespace mk::test
