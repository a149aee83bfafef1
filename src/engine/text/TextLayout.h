#pragma once

#include <glm/vec2.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

class FontChain;

enum class HorizontalAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

struct TextSettings {
  int fontSize = 32;            // em size in pixels; the largest size when best fit is on
  glm::vec2 boxSize{0.f, 0.f};  // a zero (or negative) side leaves that axis unbounded
  bool wrap = true;             // word-wrap to boxSize.x when it is bounded
  HorizontalAlignment horizontal = HorizontalAlignment::Left;
  VerticalAlignment vertical = VerticalAlignment::Top;
  float lineSpacing = 1.f;  // baseline-to-baseline step as a multiple of the line height
  bool bestFit = false;     // shrink from fontSize down to minFontSize until the text fits the box
  int minFontSize = 8;
};

// A piece of one line drawn with one font. Coordinates are pixels in the
// box, origin top-left, y down (as in an SDL_Surface).
struct GlyphRun {
  std::string text;  // UTF-8, without controls or ignorable code points
  std::size_t font = 0;
  int fontSize = 0;
  glm::vec2 origin{0.f, 0.f};  // pen position on the baseline where the run starts
  float width = 0.f;           // advance: the next run of the line starts at origin.x + width
  std::size_t line = 0;
};

struct TextLine {
  float top = 0.f;
  float baseline = 0.f;  // top + the largest ascent among the fonts drawn on the line
  float left = 0.f;      // x of the line's first pen position, after alignment
  float width = 0.f;     // trailing spaces excluded
  float height = 0.f;    // largest ascent + largest descent of the line's fonts
};

// The positioned result of laying text out in a box. Build it once per
// (text, settings) and keep it: measuring walks every glyph.
class TextLayout {
 public:
  static TextLayout Build(FontChain& chain, std::string_view text, const TextSettings& settings);

  // Width of the text with no wrapping (only explicit line breaks) and its
  // height at that width, at settings.fontSize; box and best fit ignored.
  static glm::vec2 PreferredSize(FontChain& chain, std::string_view text, const TextSettings& settings);
  // Height of the text wrapped to `width` at settings.fontSize.
  static float PreferredHeight(FontChain& chain, std::string_view text, const TextSettings& settings, float width);

  std::vector<GlyphRun> runs;
  std::vector<TextLine> lines;
  int fontSize = 0;              // the size used, after best fit
  glm::vec2 textSize{0.f, 0.f};  // widest line, height of all lines
  glm::vec2 boxSize{0.f, 0.f};   // settings.boxSize, an unbounded side replaced by textSize
  // The text lies within the box and no word had to be cut between
  // characters to fit the width (best fit shrinks until this holds).
  bool fits = true;
};

}  // namespace mk
