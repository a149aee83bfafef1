#pragma once
// Draws a sprite on its object's transform: tinted by a colour with alpha,
// optionally mirrored, sorted by layer and order.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/Bounds.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"

namespace mk {

class SpriteRenderer : public Drawable {
 public:
  Sprite sprite;
  glm::vec4 color{1.f, 1.f, 1.f, 1.f};  // multiplies the picture; alpha 0 hides it
  bool flipX = false;                   // mirrors the picture, not the pivot or bounds
  bool flipY = false;

  // World-space box around the transformed sprite (rotation included); a
  // zero-size box at the object's position when there is no sprite.
  Bounds bounds() const;
  void Draw(RenderContext& ctx) override;

  static void Describe(Fields<SpriteRenderer>& f);

 private:
  // The sprite's corners in its object's space: bottom-left, bottom-right, top-right, top-left.
  void LocalCorners(glm::vec2 out[4]) const;
};

}  // namespace mk
