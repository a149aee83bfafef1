#include "engine/text/Utf8.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

namespace mk {

namespace {

// Unicode's unconditional one-to-many upper-case mappings, which the
// one-to-one utf8proc mapping leaves alone; the ones a label could meet.
std::u32string_view MultiLetterUpper(char32_t cp) {
  switch (cp) {
    case U'\u00DF': return U"SS";
    case U'\u0149': return U"\u02BCN";
    case U'\u01F0': return U"J\u030C";
    case U'\uFB00': return U"FF";
    case U'\uFB01': return U"FI";
    case U'\uFB02': return U"FL";
    case U'\uFB03': return U"FFI";
    case U'\uFB04': return U"FFL";
    case U'\uFB05':
    case U'\uFB06': return U"ST";
    default: return {};
  }
}

struct FreeDeleter {
  void operator()(void* p) const { std::free(p); }
};

}  // namespace

std::string NormalizeUtf8(std::string_view text) {
  const std::string valid = EncodeUtf8(DecodeUtf8All(text));
  utf8proc_uint8_t* mapped = nullptr;
  const utf8proc_ssize_t length =
      utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(valid.data()), static_cast<utf8proc_ssize_t>(valid.size()),
                   &mapped, static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
  const std::unique_ptr<utf8proc_uint8_t, FreeDeleter> owner(mapped);
  if (length < 0 || mapped == nullptr) {
    // Only allocation failure is left once the input is valid; the
    // decomposed text is still correct, just not composed.
    return valid;
  }
  return std::string(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(length));
}

std::string ToUpper(std::string_view text) {
  std::u32string upper;
  upper.reserve(text.size());
  for (const char32_t cp : DecodeUtf8All(text)) {
    if (const std::u32string_view letters = MultiLetterUpper(cp); !letters.empty()) {
      upper.append(letters);
    } else {
      upper.push_back(static_cast<char32_t>(utf8proc_toupper(static_cast<utf8proc_int32_t>(cp))));
    }
  }
  return NormalizeUtf8(EncodeUtf8(upper));
}

}  // namespace mk
