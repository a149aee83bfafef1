// Numbers in content are read at the width of their field: one that does not
// fit is an error naming file, object path and field, like a wrong type,
// never a silently wrapped or infinite value.
#include <cstdint>

#include "EngineFixture.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"

namespace mk {

// A number read into this enum has to pass two checks: the range of int8_t, then the list of named
// values. So 200 fails on range, while 3 fits the range and fails because neither Low nor High has
// it.
enum class Named : int8_t { Low = -1, High = 7 };
// A specialisation must stand in a namespace that encloses its template, which is why it sits
// outside `test`, and it must come before Describe binds the `named` field.
template <>
struct EnumNames<Named> {
  static std::vector<std::pair<std::string_view, Named>> Get() { return {{"Low", Named::Low}, {"High", Named::High}}; }
};
// With no EnumNames, only the uint8_t range limits it: 255 loads though no enumerator has that
// value, and 256 is an error.
enum class Unnamed : uint8_t {};

namespace test {
namespace {

class Numbers : public Component {
 public:
  int8_t i8 = 0;
  uint8_t u8 = 0;
  int32_t i32 = 0;
  uint32_t u32 = 0;
  int64_t i64 = 0;
  uint64_t u64 = 0;
  float f = 0;
  double d = 0;
  Named named = Named::Low;
  Unnamed unnamed{};
  glm::vec2 v{};
  std::vector<int32_t> list;
  // The keys given here are also what errors print after the component's type, as in
  // "Numbers.i32".
  static void Describe(Fields<Numbers>& f) {
    f.Field("i8", &Numbers::i8)
        .Field("u8", &Numbers::u8)
        .Field("i32", &Numbers::i32)
        .Field("u32", &Numbers::u32)
        .Field("i64", &Numbers::i64)
        .Field("u64", &Numbers::u64)
        .Field("f", &Numbers::f)
        .Field("d", &Numbers::d)
        .Field("named", &Numbers::named)
        .Field("unnamed", &Numbers::unnamed)
        .Field("v", &Numbers::v)
        .Field("list", &Numbers::list);
  }
};

class NumberFields : public EngineTest {
 protected:
  void SetUp() override { RegisterComponent<Numbers>("Numbers"); }
  // `fields` is spliced in after a comma, so it must hold at least one key and no braces;
  // `transform` is a whole JSON object, or empty to leave the key out. The path is the label that
  // errors start with.
  PrefabResult Load(const std::string& fields, const std::string& transform = "") {
    return Prefabs::FromText(R"({"name": "N", )" + (transform.empty() ? "" : R"("transform": )" + transform + ", ") +
                                 R"("components": [{"type": "Numbers", )" + fields + "}]}",
                             "prefabs/n.prefab.json");
  }
};

TEST_F(NumberFields, ValuesThatFitLoadExactly) {
  // Integers sit on the limits of their types. The 64-bit ones must not pass through a double,
  // which would round 18446744073709551615 up to 2^64.
  PrefabResult r = Load(R"("i8": -128, "u8": 255, "i32": -2147483648, "u32": 4294967295,
      "i64": -9223372036854775808, "u64": 18446744073709551615, "f": 3.0e38, "d": 1e308,
      "named": 7, "unnamed": 255, "v": [-3.0e38, 1e-50], "list": [2147483647])");
  ASSERT_TRUE(r) << r.errors[0];
  const Numbers& n = *r.root->GetComponent<Numbers>();
  EXPECT_EQ(n.i8, -128);
  EXPECT_EQ(n.u8, 255);
  EXPECT_EQ(n.i32, INT32_MIN);
  EXPECT_EQ(n.u32, UINT32_MAX);
  EXPECT_EQ(n.i64, INT64_MIN);
  EXPECT_EQ(n.u64, UINT64_MAX);
  EXPECT_FLOAT_EQ(n.f, 3.0e38f);
  EXPECT_DOUBLE_EQ(n.d, 1e308);
  EXPECT_EQ(n.named, Named::High);
  EXPECT_EQ(static_cast<int>(n.unnamed), 255);
  // 1e-50 is below the smallest float and loads as 0: only numbers too large are refused.
  EXPECT_EQ(n.v, glm::vec2(-3.0e38f, 0.f));
}

TEST_F(NumberFields, ValuesThatDoNotFitAreErrorsAtTheirField) {
  struct Case {
    std::string fields, transform, expected;
  };
  // Several integers would look plausible if wrapped: 4294967306 is 2^32 + 10 and would become 10,
  // and 18446744073709551611 is 2^64 - 5 and would become -5. The transform rows carry a valid i8,
  // so their single error comes from the transform.
  const Case cases[] = {
      {R"("i32": 4294967306)", "", "N: Numbers.i32: expected an integer from -2147483648 to 2147483647, got 4294967306"},
      {R"("i32": -2147483649)", "", "Numbers.i32: expected an integer from -2147483648 to 2147483647"},
      {R"("i64": 18446744073709551611)", "", "Numbers.i64: expected an integer from -9223372036854775808"},
      {R"("u32": -1)", "", "Numbers.u32: expected an integer from 0 to 4294967295, got -1"},
      {R"("u64": -5)", "", "Numbers.u64: expected an integer from 0 to 18446744073709551615, got -5"},
      {R"("u8": 256)", "", "Numbers.u8: expected an integer from 0 to 255, got 256"},
      {R"("i8": -129)", "", "Numbers.i8: expected an integer from -128 to 127"},
      {R"("i32": 1.5)", "", "Numbers.i32: expected an integer, got 1.5"},
      {R"("list": [1, 4294967296])", "", "Numbers.list[1]: expected an integer from -2147483648"},
      {R"("f": 1e308)", "", "Numbers.f: 1e+308 is out of range for a 32-bit number"},
      {R"("f": -3.5e38)", "", "Numbers.f: -3.5e+38 is out of range"},
      {R"("v": [0, 1e39])", "", "Numbers.v: [1]: 1e+39 is out of range"},
      {R"("named": 3)", "", "Numbers.named: no value is numbered 3"},
      {R"("named": 200)", "", "Numbers.named: expected an integer from -128 to 127, got 200"},
      {R"("unnamed": 256)", "", "Numbers.unnamed: expected an integer from 0 to 255, got 256"},
      {R"("i8": 1)", R"({"rotation": 1e39})", "N: transform.rotation: 1e+39 is out of range"},
      {R"("i8": 1)", R"({"scale": 1e39})", "N: transform.scale: 1e+39 is out of range"},
      {R"("i8": 1)", R"({"position": [1, -1e40, 0]})", "N: transform.position: [1]: -1e+40 is out of range"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields + " " + c.transform);
    PrefabResult r = Load(c.fields, c.transform);
    EXPECT_FALSE(r);
    // One bad number gives exactly one error; the assertion also guards the indexing below.
    ASSERT_EQ(r.errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, making this a prefix test.
    EXPECT_EQ(r.errors[0].rfind("prefabs/n.prefab.json: ", 0), 0u) << r.errors[0];
    EXPECT_NE(r.errors[0].find(c.expected), std::string::npos) << r.errors[0];
  }
}

}  // namespace
}  // namespace test
}  // namespace mk
