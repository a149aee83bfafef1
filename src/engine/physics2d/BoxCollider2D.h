#pragma once
// A rectangle of `size` centred on `offset` in the object's space.
#include "engine/physics2d/Collider2D.h"

namespace mk {

class BoxCollider2D : public Collider2D {
 public:
  glm::vec2 size{1.f, 1.f};

  bool OverlapPoint(glm::vec2 worldPoint) const override;
  Bounds bounds() const override;

  static void Describe(Fields<BoxCollider2D>& f);
};

}  // namespace mk
