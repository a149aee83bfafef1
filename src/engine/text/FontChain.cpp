/*
 * Chooses which of an ordered list of font files draws a character, and measures text with it
 * through SDL_ttf. Fonts are opened on first use, one handle per pixel size, and kept in State
 * until the chain goes away. FontFor asks Serves, which builds on Provides, and their answers are
 * cached per font. Earlier files win, so the order given to the constructor is the order of
 * preference.
 */
#include "engine/text/FontChain.h"
#include "engine/text/detail/TextLog.h"

#include "engine/text/Utf8.h"
#include "engine/text/detail/TextClusters.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <unordered_map>
#include <utility>

namespace mk {

namespace {

// Coverage does not depend on size; it is looked up on whichever size is
// open, or on a font opened at this size.
constexpr int ProbeSize = 16;

// Scripts for which a font counts only when it holds the script's common
// letters, not just the one asked for: Debian's CJK fallback has a handful of
// Hangul syllables, and a word drawn half in one font and half in another
// looks broken.
enum class Script { Other, Vietnamese, Greek, Cyrillic, Hangul, Kana, Han, Count };

bool InRange(char32_t cp, char32_t lo, char32_t hi) { return cp >= lo && cp <= hi; }

Script ScriptOf(char32_t cp) {
  // The horned O and U lie outside the main block of Vietnamese letters, so they are listed
  // singly. Plain Latin letters come out as Other, even inside a Vietnamese word.
  if (InRange(cp, 0x1EA0, 0x1EF9) || cp == 0x01A0 || cp == 0x01A1 || cp == 0x01AF || cp == 0x01B0) {
    return Script::Vietnamese;
  }
  if (InRange(cp, 0x0370, 0x03FF)) return Script::Greek;
  if (InRange(cp, 0x0400, 0x04FF)) return Script::Cyrillic;
  if (InRange(cp, 0xAC00, 0xD7FF) || InRange(cp, 0x1100, 0x11FF) || InRange(cp, 0x3130, 0x318F) ||
      InRange(cp, 0xA960, 0xA97F)) {
    return Script::Hangul;
  }
  if (InRange(cp, 0x3040, 0x30FF) || InRange(cp, 0x31F0, 0x31FF)) return Script::Kana;
  if (InRange(cp, 0x4E00, 0x9FFF) || InRange(cp, 0x3400, 0x4DBF) || InRange(cp, 0xF900, 0xFAFF) ||
      InRange(cp, 0x20000, 0x3FFFF)) {
    return Script::Han;
  }
  return Script::Other;
}

// Other has no probe; Serves returns before asking for one.
std::u32string_view ScriptProbe(Script script) {
  switch (script) {
    case Script::Vietnamese: return U"ẠậẾệỘộỚớỰựƠơƯư";
    case Script::Greek: return U"ΑΓΔΛΩαγδλω";
    case Script::Cyrillic: return U"АБДЖЯЁабджяё";
    case Script::Hangul: return U"한국어가나다글";
    case Script::Kana: return U"あいうアイウン";
    case Script::Han: return U"中文日本語漢字";
    default: return {};
  }
}

}  // namespace

struct FontChain::State {
  // Serials only ever grow, so no two chains of the process share one.
  static inline std::atomic<std::uint64_t> nextSerial{1};
  std::uint64_t serial = nextSerial++;

  struct Entry {
    std::string file;
    bool failed = false;
    std::map<int, TTF_Font*> sizes;
    std::unordered_map<char32_t, bool> coverage;
    std::array<signed char, static_cast<std::size_t>(Script::Count)> scripts{};  // 0 unknown, 1 yes, -1 no
  };

  std::vector<Entry> fonts;
  bool ttfReady = false;

  // Fonts are closed before TTF_Quit, because a handle must not be closed after the library has
  // shut down. TTF_Quit balances this chain's own TTF_Init, so it is skipped if that call failed.
  ~State() {
    for (Entry& entry : fonts) {
      for (auto& [size, font] : entry.sizes) {
        TTF_CloseFont(font);
      }
    }
    if (ttfReady) {
      TTF_Quit();
    }
  }
};

// Opens no font yet. If SDL_ttf could not start, each entry is marked failed at once, so later
// calls return early without trying to open the file.
FontChain::FontChain(std::vector<std::string> fontFiles) : state(std::make_unique<State>()) {
  state->ttfReady = TTF_Init() == 0;
  if (!state->ttfReady) {
    detail::LogWarnF("[Text] TTF_Init failed: %s", TTF_GetError());
  }
  for (std::string& file : fontFiles) {
    State::Entry entry;
    entry.file = std::move(file);
    entry.failed = !state->ttfReady;
    state->fonts.push_back(std::move(entry));
  }
}

FontChain::~FontChain() = default;
// A moved-from chain has no state and reports 0, a value no live chain gets because serials start
// at 1.
std::uint64_t FontChain::serial() const { return state ? state->serial : 0; }
FontChain::FontChain(FontChain&&) noexcept = default;
FontChain& FontChain::operator=(FontChain&&) noexcept = default;

std::vector<std::string> FontChain::DefaultFiles(std::string_view fontsDir) {
  std::string dir(fontsDir);
  if (!dir.empty() && dir.back() != '/') {
    dir.push_back('/');
  }
  return {dir + "Comfortaa-Bold.ttf", dir + "DejaVuSans-Bold.ttf", dir + "NanumSquareRoundB.ttf",
          dir + "DroidSansFallbackFull.ttf"};
}

std::size_t FontChain::FontCount() const { return state->fonts.size(); }

const std::string& FontChain::FontFile(std::size_t font) const { return state->fonts.at(font).file; }

// Returns null for an index past the end or a file that failed. The chain owns the handle, so
// callers must not close it. Sizes below 1 are raised to 1 and share that cache entry.
_TTF_Font* FontChain::Font(std::size_t font, int pixelSize) {
  if (font >= state->fonts.size()) {
    return nullptr;
  }
  State::Entry& entry = state->fonts[font];
  if (entry.failed) {
    return nullptr;
  }
  pixelSize = std::max(pixelSize, 1);
  if (const auto it = entry.sizes.find(pixelSize); it != entry.sizes.end()) {
    return it->second;
  }
  TTF_Font* opened = TTF_OpenFont(entry.file.c_str(), pixelSize);
  if (opened == nullptr) {
    // A file that fails at one size fails at all sizes; say so once.
    detail::LogWarnF("[Text] cannot open font %s: %s", entry.file.c_str(), TTF_GetError());
    entry.failed = true;
    return nullptr;
  }
  entry.sizes.emplace(pixelSize, opened);
  return opened;
}

bool FontChain::IsUsable(std::size_t font) {
  if (font >= state->fonts.size()) {
    return false;
  }
  const State::Entry& entry = state->fonts[font];
  // Any size already open will do; only a font with none is opened at ProbeSize.
  return !entry.sizes.empty() || Font(font, ProbeSize) != nullptr;
}

// Returns FontCount() when no font opens. Font, Provides, Metrics and MeasureWidth accept that
// index and answer with null, false or an empty result, but FontFile throws on it.
std::size_t FontChain::FallbackFont() {
  for (std::size_t f = 0; f < state->fonts.size(); ++f) {
    if (IsUsable(f)) {
      return f;
    }
  }
  return state->fonts.size();
}

bool FontChain::Provides(std::size_t font, char32_t codePoint) {
  if (!IsUsable(font)) {
    return false;
  }
  State::Entry& entry = state->fonts[font];
  if (const auto it = entry.coverage.find(codePoint); it != entry.coverage.end()) {
    return it->second;
  }
  // IsUsable has just made sure that at least one size is open, so begin() is valid here.
  const bool provided = TTF_GlyphIsProvided32(entry.sizes.begin()->second, codePoint) != 0;
  entry.coverage.emplace(codePoint, provided);
  return provided;
}

bool FontChain::Serves(std::size_t font, char32_t codePoint) {
  if (!Provides(font, codePoint)) {
    return false;
  }
  const Script script = ScriptOf(codePoint);
  if (script == Script::Other) {
    return true;
  }
  // The verdict is kept per font and script. Provides changes neither the font list nor this
  // array, so the reference stays valid during the probe. A font that has 中 but lacks 語 gets -1
  // and then serves no Han character.
  signed char& known = state->fonts[font].scripts[static_cast<std::size_t>(script)];
  if (known == 0) {
    const std::u32string_view probe = ScriptProbe(script);
    const bool all = std::all_of(probe.begin(), probe.end(), [&](char32_t cp) { return Provides(font, cp); });
    known = all ? 1 : -1;
  }
  return known > 0;
}

// The first pass wants a font that covers the script as a whole. The second settles for one that
// has just this character, which is better than a missing glyph. If neither finds one, the first
// usable font is returned.
std::size_t FontChain::FontFor(char32_t codePoint) {
  for (std::size_t f = 0; f < state->fonts.size(); ++f) {
    if (Serves(f, codePoint)) {
      return f;
    }
  }
  for (std::size_t f = 0; f < state->fonts.size(); ++f) {
    if (Provides(f, codePoint)) {
      return f;
    }
  }
  return FallbackFont();
}

// Checks each code point against the font its cluster was given, not against the whole chain. The
// result lists each one once, in order of first appearance.
std::vector<char32_t> FontChain::MissingGlyphs(std::string_view text) {
  std::vector<char32_t> missing;
  const std::string normalized = NormalizeUtf8(text);
  for (const std::string_view paragraph : detail::SplitParagraphs(normalized)) {
    for (const detail::TextCluster& cluster : detail::SplitClusters(*this, paragraph)) {
      for (const char32_t cp : cluster.codePoints) {
        if (!Provides(cluster.font, cp) && std::find(missing.begin(), missing.end(), cp) == missing.end()) {
          missing.push_back(cp);
        }
      }
    }
  }
  return missing;
}

FontMetrics FontChain::Metrics(std::size_t font, int pixelSize) {
  TTF_Font* ttf = Font(font, pixelSize);
  if (ttf == nullptr) {
    return {};
  }
  // SDL_ttf reports the descent as a negative number below the baseline; it is negated to give a
  // positive depth.
  return {TTF_FontAscent(ttf), -TTF_FontDescent(ttf), TTF_FontHeight(ttf), TTF_FontLineSkip(ttf)};
}

int FontChain::MeasureWidth(std::size_t font, int pixelSize, std::string_view utf8) {
  TTF_Font* ttf = Font(font, pixelSize);
  if (ttf == nullptr || utf8.empty()) {
    return 0;
  }
  // SDL_ttf needs a terminating zero, which a string_view does not promise, so the text is copied.
  const std::string text(utf8);
  int w = 0;
  int h = 0;
  if (TTF_SizeUTF8(ttf, text.c_str(), &w, &h) != 0) {
    return 0;
  }
  return w;
}

}  // namespace mk
