#pragma once
// A circle of `radius` around `offset`. Like mainstream 2D engines it stays
// a circle under non-uniform scale: the radius grows with the larger of the
// two scale factors.
#include "engine/physics2d/Collider2D.h"

namespace mk {

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;

  bool OverlapPoint(glm::vec2 worldPoint) const override;
  Bounds bounds() const override;
  glm::vec2 worldCenter() const;
  float worldRadius() const;

  static void Describe(Fields<CircleCollider2D>& f);
};

}  // namespace mk
