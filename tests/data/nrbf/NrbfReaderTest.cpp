// The generic record reader on graphs the game's own files never contain but
// the format allows: every primitive type, every array shape, untyped class
// records, references in both directions and libraries between members.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "data/nrbf/NrbfReader.h"
#include "data/SaveTestSupport.h"

namespace mk::test {
namespace {

using namespace mk::nrbf;

Graph MustRead(const std::vector<uint8_t>& bytes) {
  auto g = ReadGraph(bytes);
  EXPECT_TRUE(g.ok()) << (g.ok() ? "" : g.error().message);
  return g.ok() ? std::move(g).value() : Graph{};
}

const Node& NodeOf(const Graph& g, const Value& v) {
  EXPECT_EQ(v.kind, ValueKind::Node);
  return g.nodes[v.node()];
}

struct PrimitiveCase {
  const char* member;
  PrimitiveType type;
  std::function<void(Bytes&)> write;
  std::function<void(const Value&)> check;
};

std::vector<PrimitiveCase> PrimitiveCases() {
  return {
      {"bool", PrimitiveType::Boolean, [](Bytes& b) { b.U8(1); }, [](const Value& v) { EXPECT_EQ(v.i, 1); }},
      {"byte", PrimitiveType::Byte, [](Bytes& b) { b.U8(200); }, [](const Value& v) { EXPECT_EQ(v.u, 200u); }},
      {"char", PrimitiveType::Char, [](Bytes& b) { b.Raw({0xc3, 0xa9}); },
       [](const Value& v) { EXPECT_EQ(v.text, "\xc3\xa9"); }},
      {"decimal", PrimitiveType::Decimal, [](Bytes& b) { b.Str("-12.50"); },
       [](const Value& v) { EXPECT_EQ(v.text, "-12.50"); }},
      {"double", PrimitiveType::Double, [](Bytes& b) { b.I64(0x3ff8000000000000); },  // 1.5
       [](const Value& v) { EXPECT_EQ(v.f, 1.5); }},
      {"int16", PrimitiveType::Int16, [](Bytes& b) { b.Raw({0xfe, 0xff}); },
       [](const Value& v) { EXPECT_EQ(v.i, -2); }},
      {"int32", PrimitiveType::Int32, [](Bytes& b) { b.I32(-3); }, [](const Value& v) { EXPECT_EQ(v.i, -3); }},
      {"int64", PrimitiveType::Int64, [](Bytes& b) { b.I64(-4); }, [](const Value& v) { EXPECT_EQ(v.i, -4); }},
      {"sbyte", PrimitiveType::SByte, [](Bytes& b) { b.U8(0xfb); }, [](const Value& v) { EXPECT_EQ(v.i, -5); }},
      {"single", PrimitiveType::Single, [](Bytes& b) { b.I32(0x3e800000); },  // 0.25f
       [](const Value& v) { EXPECT_EQ(v.f, 0.25); }},
      {"timespan", PrimitiveType::TimeSpan, [](Bytes& b) { b.I64(-600000000); },
       [](const Value& v) { EXPECT_EQ(v.i, -600000000); }},
      // Ticks with the kind (Utc) in the top two bits, kept raw.
      {"datetime", PrimitiveType::DateTime, [](Bytes& b) { b.I64(int64_t(0x48dc6d9b48e39280)); },
       [](const Value& v) { EXPECT_EQ(uint64_t(v.i), 0x48dc6d9b48e39280u); }},
      {"uint16", PrimitiveType::UInt16, [](Bytes& b) { b.Raw({0xff, 0xff}); },
       [](const Value& v) { EXPECT_EQ(v.u, 65535u); }},
      {"uint32", PrimitiveType::UInt32, [](Bytes& b) { b.I32(-1); },
       [](const Value& v) { EXPECT_EQ(v.u, 4294967295u); }},
      {"uint64", PrimitiveType::UInt64, [](Bytes& b) { b.I64(-1); },
       [](const Value& v) { EXPECT_EQ(v.u, ~uint64_t(0)); }},
  };
}

// Typed members are untyped values; untyped class records carry each one as
// MemberPrimitiveTyped. Both must decode alike.
TEST(NrbfReader, DecodesEveryPrimitiveTypeTypedAndUntyped) {
  const auto cases = PrimitiveCases();
  for (bool typed : {true, false}) {
    SCOPED_TRACE(typed ? "typed members" : "MemberPrimitiveTyped");
    Bytes b;
    b.Header().Library();
    b.U8(typed ? 5 : 3).I32(1).Str("Prims").I32(int32_t(cases.size() + (typed ? 2 : 0)));
    for (const auto& c : cases) b.Str(c.member);
    if (typed) {
      b.Str("nothing").Str("text");
      for (size_t k = 0; k < cases.size() + 2; ++k) b.U8(0);
      for (const auto& c : cases) b.U8(uint8_t(c.type));
      b.U8(uint8_t(PrimitiveType::Null)).U8(uint8_t(PrimitiveType::String));
    }
    b.I32(2);
    for (const auto& c : cases) {
      if (!typed) b.U8(8).U8(uint8_t(c.type));
      c.write(b);
    }
    if (typed) b.Str("inline");
    b.End();
    const Graph g = MustRead(b);
    ASSERT_EQ(g.nodes.size(), 1u);
    const Node& root = g.nodes[g.root];
    for (const auto& c : cases) {
      SCOPED_TRACE(c.member);
      const Value* v = g.Member(root, c.member);
      ASSERT_NE(v, nullptr);
      EXPECT_EQ(v->kind, ValueKind::Primitive);
      EXPECT_EQ(v->type, c.type);
      c.check(*v);
    }
    if (typed) {
      EXPECT_EQ(g.Member(root, "nothing")->kind, ValueKind::Null);
      EXPECT_EQ(g.Member(root, "text")->text, "inline");
    }
  }
}

TEST(NrbfReader, ReadsEveryArrayShape) {
  Bytes b;
  b.Header().Library();
  // Root: an object[] holding one of each array kind.
  b.U8(16).I32(1).I32(7);
  // int[][] (jagged): an inline int[] and a null.
  b.U8(7).I32(10).U8(1).I32(1).I32(2).U8(7).U8(8);
  b.U8(15).I32(11).I32(3).U8(8).I32(1).I32(2).I32(3);
  b.U8(10);
  // int[2,3] (rectangular): six untyped values.
  b.U8(7).I32(12).U8(2).I32(2).I32(2).I32(3).U8(0).U8(8);
  for (int k = 0; k < 6; ++k) b.I32(k * 10);
  // string[] with lower bound 5 (single offset): a string and a null.
  b.U8(7).I32(13).U8(3).I32(1).I32(2).I32(5).U8(1);
  b.U8(6).I32(14).Str("five");
  b.U8(10);
  // object[2,2] from (1,1) (rectangular offset): a boxed double and three nulls.
  b.U8(7).I32(15).U8(5).I32(2).I32(2).I32(2).I32(1).I32(1).U8(2);
  b.U8(8).U8(6).I64(0x4000000000000000);  // 2.0
  b.U8(13).U8(3);
  // string[] (ArraySingleString): a string, a back reference to it, a null run.
  b.U8(17).I32(16).I32(4);
  b.U8(6).I32(17).Str("same");
  b.U8(9).I32(17);
  b.U8(14).I32(2);
  // Thing[] of a class (Single BinaryArray): an inline object and a ClassWithId reuse.
  b.U8(7).I32(18).U8(0).I32(1).I32(2).U8(4).Str("Thing").I32(2);
  b.U8(5).I32(19).Str("Thing").I32(1).Str("n").U8(0).U8(8).I32(2).I32(7);
  b.U8(1).I32(20).I32(19).I32(8);
  // int[][] as a jagged offset array whose element is a forward reference.
  b.U8(7).I32(21).U8(4).I32(1).I32(1).I32(-3).U8(7).U8(8);
  b.U8(9).I32(22);
  b.U8(15).I32(22).I32(1).U8(8).I32(99);
  b.End();

  const Graph g = MustRead(b);
  const Node& root = g.nodes[g.root];
  ASSERT_EQ(root.kind, NodeKind::Array);
  ASSERT_EQ(root.length, 7u);
  const auto items = g.ValuesOf(root);
  ASSERT_EQ(items.size(), 7u);

  const Node& jagged = NodeOf(g, items[0]);
  EXPECT_EQ(jagged.arrayType, BinaryArrayType::Jagged);
  const Node& inner = NodeOf(g, g.ValuesOf(jagged)[0]);
  ASSERT_EQ(inner.count, 3u);
  EXPECT_EQ(g.ValuesOf(inner)[2].i, 3);
  EXPECT_EQ(g.ValuesOf(jagged)[1].kind, ValueKind::Null);

  const Node& rect = NodeOf(g, items[1]);
  EXPECT_EQ(rect.rank, 2u);
  EXPECT_EQ(rect.length, 6u);
  EXPECT_EQ(g.dims[rect.firstDim + 2], 3);  // second dimension's length
  EXPECT_EQ(g.ValuesOf(rect)[5].i, 50);

  const Node& offset = NodeOf(g, items[2]);
  EXPECT_EQ(g.dims[offset.firstDim + 1], 5);  // lower bound
  EXPECT_EQ(NodeOf(g, g.ValuesOf(offset)[0]).text, "five");

  const Node& rectOffset = NodeOf(g, items[3]);
  EXPECT_EQ(rectOffset.length, 4u);
  ASSERT_EQ(rectOffset.count, 2u);  // the run of three nulls stays one value
  EXPECT_EQ(g.ValuesOf(rectOffset)[0].f, 2.0);
  EXPECT_EQ(g.ValuesOf(rectOffset)[1].runLength(), 3u);

  const Node& strings = NodeOf(g, items[4]);
  EXPECT_EQ(g.ValuesOf(strings)[0].node(), g.ValuesOf(strings)[1].node());

  const Node& things = NodeOf(g, items[5]);
  const Node& second = NodeOf(g, g.ValuesOf(things)[1]);
  EXPECT_EQ(SimpleClassName(g.ClassOf(second).name), "Thing");
  EXPECT_EQ(g.Member(second, "n")->i, 8);

  const Node& forward = NodeOf(g, items[6]);
  EXPECT_EQ(NodeOf(g, g.ValuesOf(forward)[0]).id, 22);
}

// Untyped system classes, libraries written just before the inline record
// that needs them, and references both ways all meet in one graph.
TEST(NrbfReader, ResolvesReferencesAndLibrariesBetweenMembers) {
  Bytes b;
  b.Header();
  b.U8(2).I32(1).Str("System.Tuple").I32(3).Str("later").Str("inline").Str("again");
  b.U8(9).I32(5);                                                   // forward reference
  b.Library(3, "Other");                                            // not a value of its own
  b.U8(5).I32(-4).Str("Game.Boxed").I32(1).Str("x").U8(0).U8(8).I32(3).I32(42);
  b.U8(9).I32(5);                                                   // the same object again
  b.U8(6).I32(5).Str("shared");
  b.End();
  const Graph g = MustRead(b);
  const Node& root = g.nodes[g.root];
  EXPECT_EQ(g.ClassOf(root).libraryId, -1);
  EXPECT_FALSE(g.ClassOf(root).hasTypes);
  EXPECT_EQ(NodeOf(g, *g.Member(root, "later")).text, "shared");
  EXPECT_EQ(g.Member(root, "later")->node(), g.Member(root, "again")->node());
  const Node& boxed = NodeOf(g, *g.Member(root, "inline"));
  EXPECT_EQ(boxed.id, -4);
  EXPECT_EQ(g.ClassOf(boxed).libraryId, 3);
  EXPECT_EQ(g.Member(boxed, "x")->i, 42);
}

TEST(NrbfReader, SimpleClassNameDropsNamespaceNestingAndArguments) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"GameData", "GameData"},
      {"Game.Save.GameData", "GameData"},
      {"Game.Outer+StageData", "StageData"},
      {"System.Collections.Generic.List`1[[StageData, Assembly-CSharp, Version=0.0.0.0]]", "List`1"},
      {"UserData, Assembly-CSharp", "UserData"},
  };
  for (const auto& [full, simple] : cases) EXPECT_EQ(SimpleClassName(full), simple) << full;
}

}  // namespace
}  // namespace mk::test
