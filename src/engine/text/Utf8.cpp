#include "engine/text/Utf8.h"

#include <utf8proc.h>

#include <cstdlib>
#include <memory>

namespace mk {

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0u) == 0x80u; }

bool IsScalarValue(char32_t cp) { return cp <= 0x10FFFFu && (cp < 0xD800u || cp > 0xDFFFu); }

// Unicode's unconditional one-to-many upper-case mappings, which the
// one-to-one utf8proc mapping leaves alone; the ones a label could meet.
std::u32string_view MultiLetterUpper(char32_t cp)
{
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

} // namespace

Utf8Step DecodeUtf8(std::string_view text)
{
    if (text.empty()) {
        return {ReplacementCharacter, 0};
    }
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80u) {
        return {lead, 1};
    }

    std::size_t need = 0;
    char32_t cp = 0;
    // Bounds of the second byte exclude overlong forms, surrogates and values
    // above U+10FFFF up front, so a bad sequence is cut at its first bad byte.
    unsigned char lo = 0x80u;
    unsigned char hi = 0xBFu;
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
        if (i >= text.size()) {
            return {ReplacementCharacter, i};
        }
        const unsigned char b = byte(i);
        const bool ok = i == 1 ? (b >= lo && b <= hi) : IsContinuation(b);
        if (!ok) {
            return {ReplacementCharacter, i};
        }
        cp = (cp << 6) | (b & 0x3Fu);
    }
    return {cp, need + 1};
}

std::u32string DecodeUtf8All(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const Utf8Step step = DecodeUtf8(text);
        out.push_back(step.codePoint);
        text.remove_prefix(step.length);
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp)
{
    if (!IsScalarValue(cp)) {
        cp = ReplacementCharacter;
    }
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

std::string EncodeUtf8(std::u32string_view codePoints)
{
    std::string out;
    out.reserve(codePoints.size());
    for (const char32_t cp : codePoints) {
        AppendUtf8(out, cp);
    }
    return out;
}

std::string NormalizeUtf8(std::string_view text)
{
    const std::string valid = EncodeUtf8(DecodeUtf8All(text));
    utf8proc_uint8_t* mapped = nullptr;
    const utf8proc_ssize_t length =
        utf8proc_map(reinterpret_cast<const utf8proc_uint8_t*>(valid.data()),
                     static_cast<utf8proc_ssize_t>(valid.size()), &mapped,
                     static_cast<utf8proc_option_t>(UTF8PROC_STABLE | UTF8PROC_COMPOSE));
    const std::unique_ptr<utf8proc_uint8_t, FreeDeleter> owner(mapped);
    if (length < 0 || mapped == nullptr) {
        // Only allocation failure is left once the input is valid; the
        // decomposed text is still correct, just not composed.
        return valid;
    }
    return std::string(reinterpret_cast<const char*>(mapped), static_cast<std::size_t>(length));
}

std::string ToUpper(std::string_view text)
{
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

} // namespace mk
