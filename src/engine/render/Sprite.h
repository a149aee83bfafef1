#pragma once
// A sprite: which picture, which part of it, how many pixels make one world
// unit and where its pivot is. A plain value; the picture itself lives in
// the texture cache.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>

namespace mk {

struct Sprite {
  std::string path;  // under the content roots ("sprites/face.png"); empty = no sprite
  float pixelsPerUnit = 100.f;
  glm::vec2 pivot{0.5f, 0.5f};  // fraction of the drawn part, from its bottom-left
  // The drawn part: x, y, width, height in picture pixels from its top-left
  // corner (as atlases list them); the whole picture when empty.
  std::optional<glm::vec4> rect;

  bool empty() const { return path.empty(); }
  // Size of the drawn part in picture pixels (the rect, else the picture's
  // size from the texture cache, decoding it on first use).
  glm::vec2 PixelSize() const;
  // Size in world units before any transform.
  glm::vec2 WorldSize() const { return PixelSize() / pixelsPerUnit; }
  // The drawn part as texture coordinates: u0, v0, u1, v1 (v = 0 at the top).
  glm::vec4 UvRect() const;

  bool operator==(const Sprite&) const = default;
};

}  // namespace mk
