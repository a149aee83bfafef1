#pragma once
// UTF-8 decoding and encoding, and the repair of text from outside (save
// files, labels): every ill-formed sequence becomes U+FFFD, as .NET's and
// most decoders read it, so whatever comes out is valid UTF-8.
#include <cstddef>
#include <string>
#include <string_view>

namespace mk {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

struct Utf8Step {
  char32_t codePoint = ReplacementCharacter;
  std::size_t length = 0;  // bytes consumed; at least 1 unless the input was empty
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

// `text` with each malformed sequence replaced by U+FFFD; well-formed text
// comes back as it is.
std::string RepairUtf8(std::string_view text);

}  // namespace mk
