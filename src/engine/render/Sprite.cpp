/*
 * Works out a sprite's size and texture coordinates, asking the current texture cache for the
 * picture's size when the rect alone is not enough.
 */
#include "engine/render/Sprite.h"

#include "engine/render/TextureCache.h"

namespace mk {

glm::vec2 Sprite::PixelSize() const {
  if (empty()) return {0.f, 0.f};
  if (rect) return {rect->z, rect->w};
  return glm::vec2(TextureCache::Current().Size(path));
}

glm::vec4 Sprite::UvRect() const {
  if (!rect || empty()) return {0.f, 0.f, 1.f, 1.f};
  // The rect is divided by the whole picture: x 32, width 16 in a 64-pixel picture spans u 0.5 to
  // 0.75.
  glm::vec2 size(TextureCache::Current().Size(path));
  return {rect->x / size.x, rect->y / size.y, (rect->x + rect->z) / size.x, (rect->y + rect->w) / size.y};
}

}  // namespace mk
