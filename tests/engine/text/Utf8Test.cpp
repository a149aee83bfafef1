#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <random>

namespace mk {
namespace {

TEST(TextUtf8, ToUpperIsUnicodeCorrect)
{
    struct Case {
        std::string_view in;
        std::string_view out;
    };
    const Case cases[] = {
        {"english", "ENGLISH"},
        {"tiếng việt", "TIẾNG VIỆT"},
        {"tie\u0302\u0301ng vie\u0323\u0302t", "TIẾNG VIỆT"}, // decomposed input comes out composed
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

TEST(TextUtf8, MalformedBytesBecomeReplacementCharacters)
{
    constexpr char32_t R = ReplacementCharacter;
    struct Case {
        std::string_view bytes;
        std::u32string_view codePoints;
    };
    const Case cases[] = {
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\x80", {&R, 1}},                      // stray continuation byte
        {"a\xC3", U"a\uFFFD"},                 // truncated at the end
        {"\xE2\x82", {&R, 1}},                  // one replacement for one truncated sequence
        {"\xE2\x28\xA1", U"\uFFFD(\uFFFD"},    // bad second byte is not swallowed
        {"\xC0\xAF", U"\uFFFD\uFFFD"},         // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"}, // above U+10FFFF
        {"\xFF\xFE", U"\uFFFD\uFFFD"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeUtf8All(c.bytes), c.codePoints) << testing::PrintToString(c.bytes);
    }
    EXPECT_EQ(ToUpper("a\xFF" "b"), "A\uFFFDB");
}

TEST(TextUtf8, RandomBytesAlwaysDecodeForwardAndReencodeValid)
{
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(0, 24);
    for (int i = 0; i < 2000; ++i) {
        std::string bytes(static_cast<std::size_t>(length(random)), '\0');
        for (char& b : bytes) {
            b = static_cast<char>(byte(random));
        }
        std::size_t consumed = 0;
        for (std::string_view rest = bytes; !rest.empty();) {
            const Utf8Step step = DecodeUtf8(rest);
            ASSERT_GE(step.length, 1u);
            ASSERT_LE(step.length, rest.size());
            consumed += step.length;
            rest.remove_prefix(step.length);
        }
        EXPECT_EQ(consumed, bytes.size());
        // Whatever comes out is valid UTF-8: decoding it again changes nothing.
        for (const std::string& out : {EncodeUtf8(DecodeUtf8All(bytes)), NormalizeUtf8(bytes), ToUpper(bytes)}) {
            EXPECT_EQ(EncodeUtf8(DecodeUtf8All(out)), out);
        }
    }
}

} // namespace
} // namespace mk
