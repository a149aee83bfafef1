// UTF-8 from outside: every ill-formed sequence becomes one U+FFFD (its
// maximal invalid prefix), decoding always moves forward, and well-formed
// text is left exactly as it is.
#include "engine/Utf8.h"

#include <gtest/gtest.h>

#include <random>

namespace mk {
namespace {

TEST(Utf8, MalformedSequencesBecomeReplacementCharacters) {
  constexpr char32_t R = ReplacementCharacter;
  struct Case {
    std::string_view bytes;
    std::u32string_view codePoints;
  };
  const Case cases[] = {
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xEF\xBF\xBD", {&R, 1}},                          // a real U+FFFD is kept as it is
      {"\x80", {&R, 1}},                                  // stray continuation byte
      {"a\xC3", U"a\uFFFD"},                              // truncated at the end
      {"\xE2\x82", {&R, 1}},                              // one replacement for one truncated sequence
      {"\xE2\x28\xA1", U"\uFFFD(\uFFFD"},                 // bad second byte is not swallowed
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xFF\xFE", U"\uFFFD\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(DecodeUtf8All(c.bytes), c.codePoints);
    EXPECT_EQ(RepairUtf8(c.bytes), EncodeUtf8(c.codePoints));
  }
}

TEST(Utf8, RandomBytesDecodeForwardAndRepairToValidText) {
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 24);
  for (int i = 0; i < 2000; ++i) {
    std::string bytes(static_cast<std::size_t>(length(random)), '\0');
    for (char& b : bytes) b = static_cast<char>(byte(random));
    std::size_t consumed = 0;
    for (std::string_view rest = bytes; !rest.empty();) {
      const Utf8Step step = DecodeUtf8(rest);
      ASSERT_GE(step.length, 1u);
      ASSERT_LE(step.length, rest.size());
      consumed += step.length;
      rest.remove_prefix(step.length);
    }
    EXPECT_EQ(consumed, bytes.size());
    const std::string repaired = RepairUtf8(bytes);
    EXPECT_EQ(repaired, EncodeUtf8(DecodeUtf8All(bytes)));
    EXPECT_EQ(RepairUtf8(repaired), repaired);
  }
}

}  // namespace
}  // namespace mk
