#pragma once
// An axis-aligned box in world space (centre and size), as renderers and
// colliders report their extent.
#include <glm/common.hpp>
#include <glm/vec3.hpp>

namespace mk {

struct Bounds {
  glm::vec3 center{0.f};
  glm::vec3 size{0.f};

  glm::vec3 extents() const { return size * 0.5f; }
  glm::vec3 min() const { return center - extents(); }
  glm::vec3 max() const { return center + extents(); }
  static Bounds FromMinMax(glm::vec3 lo, glm::vec3 hi) { return {(lo + hi) * 0.5f, hi - lo}; }
  // Inclusive on the faces, so a point on the edge of a sprite counts.
  bool Contains(glm::vec3 p) const {
    glm::vec3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
  }
  void Encapsulate(glm::vec3 p) { *this = FromMinMax(glm::min(min(), p), glm::max(max(), p)); }
};

}  // namespace mk
