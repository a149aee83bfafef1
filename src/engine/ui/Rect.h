#pragma once
// An axis-aligned rectangle in some element's local space (y up): the
// lower-left corner and the size, as layout rectangles report it.
#include <glm/common.hpp>
#include <glm/vec2.hpp>

namespace mk {

struct Rect {
  float x = 0.f;
  float y = 0.f;
  float width = 0.f;
  float height = 0.f;

  static Rect FromMinMax(glm::vec2 lo, glm::vec2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }

  float xMin() const { return x; }
  float yMin() const { return y; }
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  glm::vec2 min() const { return {x, y}; }
  glm::vec2 max() const { return {x + width, y + height}; }
  glm::vec2 size() const { return {width, height}; }
  glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Inclusive on every edge, so a touch exactly on a button's border counts.
  bool Contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  bool Overlaps(const Rect& o) const { return o.x < xMax() && o.xMax() > x && o.y < yMax() && o.yMax() > y; }
  // The overlap; zero-sized (at the clamped corner) when they do not overlap.
  Rect Intersect(const Rect& o) const {
    glm::vec2 lo = glm::max(min(), o.min());
    glm::vec2 hi = glm::max(lo, glm::min(max(), o.max()));
    return FromMinMax(lo, hi);
  }

  bool operator==(const Rect&) const = default;
};

}  // namespace mk
