#pragma once

#include <string>
#include <string_view>

#include "engine/Utf8.h"  // decoding and encoding

namespace mk {

// Valid UTF-8 with malformed sequences replaced by U+FFFD, in composed form
// (NFC) so that "e" + combining circumflex + combining acute becomes one
// precomposed letter the fonts are likely to hold.
std::string NormalizeUtf8(std::string_view text);

// Locale-independent full upper-casing: every code point through utf8proc's
// mapping, plus Unicode's unconditional one-to-many mappings (ß → SS, Latin
// ligatures). Output is NFC; malformed input bytes become U+FFFD. Scripts
// without case (CJK) are unchanged.
std::string ToUpper(std::string_view text);

}  // namespace mk
