#pragma once
// A simple polygon (one closed path, either winding) of points in the
// object's space, moved by `offset`. Fewer than three points hit nothing.
#include <vector>

#include "engine/physics2d/Collider2D.h"

namespace mk {

class PolygonCollider2D : public Collider2D {
 public:
  std::vector<glm::vec2> points;

  bool OverlapPoint(glm::vec2 worldPoint) const override;
  Bounds bounds() const override;

  static void Describe(Fields<PolygonCollider2D>& f);
};

}  // namespace mk
