#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace mk {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

struct Utf8Step {
    char32_t codePoint = ReplacementCharacter;
    std::size_t length = 0; // bytes consumed; at least 1 unless the input was empty
};

// Decodes the code point at the front of `text`. A malformed sequence (stray
// continuation byte, overlong form, surrogate, value above U+10FFFF, truncated
// sequence) yields U+FFFD and consumes its maximal invalid prefix, so every
// byte is consumed exactly once and decoding always moves forward.
Utf8Step DecodeUtf8(std::string_view text);

std::u32string DecodeUtf8All(std::string_view text);

// Code points that are not Unicode scalar values are written as U+FFFD.
void AppendUtf8(std::string& out, char32_t codePoint);
std::string EncodeUtf8(std::u32string_view codePoints);

// Valid UTF-8 with malformed sequences replaced by U+FFFD, in composed form
// (NFC) so that "e" + combining circumflex + combining acute becomes one
// precomposed letter the fonts are likely to hold.
std::string NormalizeUtf8(std::string_view text);

// Locale-independent full upper-casing: every code point through utf8proc's
// mapping, plus Unicode's unconditional one-to-many mappings (ß → SS, Latin
// ligatures). Output is NFC; malformed input bytes become U+FFFD. Scripts
// without case (CJK) are unchanged.
std::string ToUpper(std::string_view text);

} // namespace mk
