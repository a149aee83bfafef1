#pragma once
// One textured quad of the UI in screen pixels (origin bottom-left, y up),
// as a canvas hands its elements to the renderer, in draw order.
#include <array>
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/ui/Rect.h"

struct SDL_Surface;

namespace mk {

class Graphic;
struct Sprite;

enum class UiDrawKind {
  Solid,  // untextured: the colour alone
  Image,  // `sprite`'s picture
  Text,   // `textSurface`
};

struct UiDrawCommand {
  UiDrawKind kind = UiDrawKind::Solid;
  // Image: the sprite of the element (path and part of the picture). Valid
  // until the canvas builds its commands again.
  const Sprite* sprite = nullptr;
  // Text: white glyphs, straight alpha (SDL_PIXELFORMAT_ARGB8888), owned by
  // the label and valid until the canvas builds again. `textId` is new for
  // every rendering, so a texture made from the surface can be cached by it.
  SDL_Surface* textSurface = nullptr;
  uint64_t textId = 0;
  // Bottom-left, top-left, top-right, bottom-right of the element as drawn
  // (transforms applied); draw as triangles (0, 1, 2) and (2, 3, 0).
  std::array<glm::vec2, 4> corners{};
  // Texture coordinates of the corners, 0..1 with v = 0 at the picture's top row.
  std::array<glm::vec2, 4> uv{};
  // Multiplies the texture: the element's colour, control tints and the
  // opacity groups' alpha, straight (not premultiplied).
  glm::vec4 color{1.f};
  // Axis-aligned quads are already cut to their masks. A rotated quad under
  // a mask is not: it carries the mask's screen rectangle for a scissor.
  bool clipped = false;
  Rect clip;
  // The element that made the quad; for tests and debugging, valid as `sprite`.
  const Graphic* source = nullptr;
};

}  // namespace mk
