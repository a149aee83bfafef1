#pragma once

#include <glm/ext/vector_int2.hpp>
#include <glm/ext/vector_uint4_sized.hpp>

#include <memory>

struct SDL_Surface;

namespace mk {

class FontChain;
class TextLayout;

struct TextSurfaceDeleter {
  void operator()(SDL_Surface* surface) const;
};
using TextSurface = std::unique_ptr<SDL_Surface, TextSurfaceDeleter>;

// The drawn text. The surface covers the layout box and any ink outside it
// (stacked accents of Vietnamese capitals rise above the font's ascent, and
// overflowing text runs past the box), so nothing is clipped: draw it with
// its top-left at the box's top-left minus boxOrigin.
struct RenderedText {
  TextSurface surface;
  glm::ivec2 boxOrigin{0, 0};  // the box's top-left inside the surface, never negative
};

// Draws laid-out text into a software surface; needs no window, renderer or
// video driver (the "dummy" driver or none at all will do). Main thread only,
// as FontChain.
class TextRenderer {
 public:
  // The surface is SDL_PIXELFORMAT_ARGB8888 with blend mode BLEND and
  // straight, non-premultiplied alpha: every pixel's RGB is `colour`'s RGB
  // and its alpha is the glyph coverage times colour.a, so filtering never
  // darkens edges. It is at least 1x1. The chain must be the one the layout
  // was built with. The surface is null only when it cannot be allocated.
  static RenderedText Render(FontChain& chain, const TextLayout& layout, glm::u8vec4 colour);
};

}  // namespace mk
