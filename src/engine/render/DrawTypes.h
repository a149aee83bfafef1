#pragma once
// Plain value types of the low-level draw API, free of SDL so that any
// library can include them.
#include <cstdint>
#include <glm/common.hpp>
#include <glm/ext/vector_uint4_sized.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace mk {

// Colour bytes from the engine's 0..1 float colour (rounded, clamped).
inline glm::u8vec4 ToColor32(glm::vec4 c) {
  glm::vec4 b = glm::clamp(c, 0.f, 1.f) * 255.f + 0.5f;
  return glm::u8vec4(b);
}

// One corner of a triangle: screen pixels (origin bottom-left, y up),
// straight-alpha colour that multiplies the texture, and texture coordinates
// in 0..1 with v = 0 at the picture's top row.
struct Vertex {
  glm::vec2 position{0.f};
  glm::u8vec4 color{255};
  glm::vec2 uv{0.f};
};

// A rectangle in screen pixels, origin bottom-left: (x, y) is its lower-left corner.
struct ScreenRect {
  float x = 0.f;
  float y = 0.f;
  float width = 0.f;
  float height = 0.f;
  bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
};

// A read-back frame: RGBA bytes, top row first, as pictures are stored.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<glm::u8vec4> pixels;

  explicit operator bool() const { return width > 0 && height > 0; }
  // Pixel at screen coordinates (origin bottom-left), as the engine measures.
  glm::u8vec4 AtScreen(int x, int y) const { return pixels[static_cast<size_t>((height - 1 - y) * width + x)]; }
};

}  // namespace mk
