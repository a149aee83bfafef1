/*
 * Checks the text helpers from raw bytes to expected strings: a table of upper-case pairs, two
 * malformed inputs, and a seeded run of random bytes whose output must survive another repair
 * unchanged.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <random>

namespace mk {
namespace {

TEST(TextUtf8, ToUpperIsUnicodeCorrect) {
  struct Case {
    std::string_view in;
    std::string_view out;
  };
  const Case cases[] = {
      {"english", "ENGLISH"},
      {"tiếng việt", "TIẾNG VIỆT"},
      {"tie\u0302\u0301ng vie\u0323\u0302t", "TIẾNG VIỆT"},  // decomposed input comes out composed
      {"русский", "РУССКИЙ"},
      {"español", "ESPAÑOL"},
      {"italiano", "ITALIANO"},
      {"français", "FRANÇAIS"},
      {"deutsch straße", "DEUTSCH STRASSE"},
      {"ﬁn ǆ", "FIN Ǆ"},
      {"ελληνικά", "ΕΛΛΗΝΙΚΆ"},
      {"日本語 中文 한국어", "日本語 中文 한국어"},
      {"ALREADY Upper 123!", "ALREADY UPPER 123!"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToUpper(c.in), c.out) << c.in;
  }
}

TEST(TextUtf8, MalformedBytesBecomeReplacementCharacters) {
  // The literal is split because b is a hex digit and would otherwise be read as part of the \xFF
  // escape.
  EXPECT_EQ(ToUpper("a\xFF"
                    "b"),
            "A\uFFFDB");
  // CC 82 is a combining circumflex and joins the e as U+00EA; the trailing C3 announces a second
  // byte that never comes, so it turns into one U+FFFD.
  EXPECT_EQ(NormalizeUtf8("e\xCC\x82\xC3"), "\u00EA\uFFFD");
}

TEST(TextUtf8, RandomBytesComeOutValid) {
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> length(0, 24);
  for (int i = 0; i < 2000; ++i) {
    std::string bytes(static_cast<std::size_t>(length(random)), '\0');
    for (char& b : bytes) {
      b = static_cast<char>(byte(random));
    }
    // Whatever comes out is valid UTF-8: repairing it again changes nothing.
    for (const std::string& out : {NormalizeUtf8(bytes), ToUpper(bytes)}) {
      EXPECT_EQ(RepairUtf8(out), out);
    }
  }
}

}  // namespace
}  // namespace mk
