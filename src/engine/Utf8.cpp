/*
 * Converts between UTF-8 bytes and code points, turning malformed input into the replacement
 * character instead of failing. DecodeUtf8 reads one sequence and reports how many bytes it used,
 * and the whole-string functions advance by that length. AppendUtf8 is the way back, one code
 * point at a time.
 */
#include "engine/Utf8.h"

#include <cstdint>
#include <cstring>

namespace mk {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

bool IsScalarValue(char32_t cp) { return cp <= 0x10FFFFu && (cp < 0xD800u || cp > 0xDFFFu); }

}  // namespace

Utf8Step DecodeUtf8(std::string_view text) {
  // Length 0 comes back for empty text alone, so a loop that advances by the length must test for
  // the end first.
  if (text.empty()) return {ReplacementCharacter, 0};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80u) return {lead, 1};

  std::size_t need = 0;
  char32_t cp = 0;
  // Bounds of the second byte exclude overlong forms, surrogates and values
  // above U+10FFFF up front, so a bad sequence is cut at its first bad byte.
  unsigned char lo = 0x80u;
  unsigned char hi = 0xBFu;
  // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII.
  if (lead >= 0xC2u && lead <= 0xDFu) {
    need = 1;
    cp = lead & 0x1Fu;
  } else if (lead >= 0xE0u && lead <= 0xEFu) {
    need = 2;
    cp = lead & 0x0Fu;
    if (lead == 0xE0u) lo = 0xA0u;
    if (lead == 0xEDu) hi = 0x9Fu;
  } else if (lead >= 0xF0u && lead <= 0xF4u) {
    need = 3;
    cp = lead & 0x07u;
    if (lead == 0xF0u) lo = 0x90u;
    if (lead == 0xF4u) hi = 0x8Fu;
  } else {
    return {ReplacementCharacter, 1};
  }

  for (std::size_t i = 1; i <= need; ++i) {
    // On failure i counts the bytes accepted so far, and the offending byte is left to start the
    // next step. E2 82 41 yields one replacement of length 2, then 'A'.
    if (i >= text.size()) return {ReplacementCharacter, i};
    const unsigned char b = byte(i);
    const bool ok = i == 1 ? (b >= lo && b <= hi) : IsContinuation(b);
    if (!ok) return {ReplacementCharacter, i};
    // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    cp = (cp << 6) | (b & 0x3Fu);
  }
  return {cp, need + 1};
}

std::u32string DecodeUtf8All(std::string_view text) {
  std::u32string out;
  // Every step uses at least one byte, so the byte count bounds the number of code points.
  out.reserve(text.size());
  while (!text.empty()) {
    const Utf8Step step = DecodeUtf8(text);
    out.push_back(step.codePoint);
    text.remove_prefix(step.length);
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  // Surrogates and values above U+10FFFF have no valid encoding.
  if (!IsScalarValue(cp)) cp = ReplacementCharacter;
  if (cp < 0x80u) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800u) {
    out.push_back(static_cast<char>(0xC0u | (cp >> 6)));
    out.push_back(static_cast<char>(0x80u | (cp & 0x3Fu)));
  } else if (cp < 0x10000u) {
    out.push_back(static_cast<char>(0xE0u | (cp >> 12)));
    out.push_back(static_cast<char>(0x80u | ((cp >> 6) & 0x3Fu)));
    out.push_back(static_cast<char>(0x80u | (cp & 0x3Fu)));
  } else {
    out.push_back(static_cast<char>(0xF0u | (cp >> 18)));
    out.push_back(static_cast<char>(0x80u | ((cp >> 12) & 0x3Fu)));
    out.push_back(static_cast<char>(0x80u | ((cp >> 6) & 0x3Fu)));
    out.push_back(static_cast<char>(0x80u | (cp & 0x3Fu)));
  }
}

std::string EncodeUtf8(std::u32string_view codePoints) {
  std::string out;
  out.reserve(codePoints.size());
  for (const char32_t cp : codePoints) AppendUtf8(out, cp);
  return out;
}

// Well-formed stretches are copied in one piece, and only when a bad sequence ends them or the
// text does.
std::string RepairUtf8(std::string_view text) {
  std::string out;
  std::size_t copied = 0;  // bytes of `text` already in `out`
  for (std::size_t at = 0; at < text.size();) {
    // ASCII, most of any text here, is always well formed: eight bytes at a time.
    if (at + 8 <= text.size()) {
      uint64_t word;
      std::memcpy(&word, text.data() + at, 8);
      // The mask tests the top bit of all eight bytes, so byte order does not matter; memcpy
      // allows any alignment.
      if ((word & 0x8080808080808080u) == 0) {
        at += 8;
        continue;
      }
    }
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    const Utf8Step step = DecodeUtf8(text.substr(at));
    // A replacement character already present in the input decodes to the same value, so its three
    // bytes are compared to tell it from an error.
    const bool bad = step.codePoint == ReplacementCharacter && text.compare(at, 3, "\xEF\xBF\xBD") != 0;
    if (bad) {
      if (out.empty()) out.reserve(text.size() + 8);
      out.append(text, copied, at - copied);
      AppendUtf8(out, ReplacementCharacter);
      copied = at + step.length;
    }
    at += step.length;
  }
  // Any repair moves copied past 0, so 0 means the text was well formed throughout.
  if (copied == 0) return std::string(text);
  out.append(text, copied, std::string_view::npos);
  return out;
}

}  // namespace mk
