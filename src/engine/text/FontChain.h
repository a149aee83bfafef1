#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;  // SDL_ttf's opaque font type, kept out of this header

namespace mk {

struct FontMetrics {
  int ascent = 0;    // pixels above the baseline
  int descent = 0;   // pixels below the baseline, as a positive number
  int height = 0;    // SDL_ttf's font height (the height of a rendered run)
  int lineSkip = 0;  // the font's recommended baseline-to-baseline distance
};

// An ordered list of font files sharing one role (a label's typeface). SDL_ttf
// has no fallback of its own, so each code point is drawn with the first font
// of the chain that holds a glyph for it. Fonts are opened lazily, once per
// (file, pixel size), and stay open for the chain's lifetime. Main thread
// only: SDL_ttf is not thread-safe. The chain calls TTF_Init itself
// (reference-counted), so it works without SDL video or a display.
class FontChain {
 public:
  explicit FontChain(std::vector<std::string> fontFiles);
  ~FontChain();
  FontChain(const FontChain&) = delete;
  FontChain& operator=(const FontChain&) = delete;
  FontChain(FontChain&&) noexcept;
  FontChain& operator=(FontChain&&) noexcept;

  // The game's label chain inside `fontsDir` (content/fonts): the rounded
  // display font (Latin with Vietnamese, Cyrillic) first, DejaVu for the
  // rest of Latin, Greek and Cyrillic and for U+FFFD, a rounded Hangul font,
  // then the CJK fallback for Han and kana (it has too few Hangul).
  // Font weights match: all bold.
  static std::vector<std::string> DefaultFiles(std::string_view fontsDir);

  // Names this chain (it moves with it); never the same for two chains of
  // one process, unlike an address, so caches can tell a new chain from a freed one.
  std::uint64_t serial() const;

  std::size_t FontCount() const;
  const std::string& FontFile(std::size_t font) const;
  // False when the file could not be opened (it is logged once and then
  // provides no glyphs).
  bool IsUsable(std::size_t font);
  // The font that draws code points no font provides (as its missing-glyph
  // box): the first usable font; FontCount() when none is usable.
  std::size_t FallbackFont();

  bool Provides(std::size_t font, char32_t codePoint);
  // Provides the glyph and, for a script a font may hold only a few letters
  // of (Vietnamese, Greek, Cyrillic, Hangul, kana, Han), that script's
  // common letters too, so one word is never split between two fonts.
  bool Serves(std::size_t font, char32_t codePoint);
  // The first font that serves the code point, else the first that
  // provides it, else FallbackFont().
  std::size_t FontFor(char32_t codePoint);

  // Code points of `text` (UTF-8, normalised as layout does) that would be
  // drawn as missing-glyph boxes, each once, in order of first appearance.
  // Controls and default-ignorable code points are not drawn and never
  // reported. Content validation and tests use it to check coverage.
  std::vector<char32_t> MissingGlyphs(std::string_view text);

  // The open font for (font, pixelSize), or null when the file cannot be
  // opened. Owned by the chain; pixelSize is the em size in pixels.
  _TTF_Font* Font(std::size_t font, int pixelSize);
  FontMetrics Metrics(std::size_t font, int pixelSize);
  // Width in pixels SDL_ttf gives the UTF-8 string drawn in one piece
  // (kerning and shaping included); 0 for an unusable font.
  int MeasureWidth(std::size_t font, int pixelSize, std::string_view utf8);

 private:
  struct State;
  std::unique_ptr<State> state;
};

}  // namespace mk
