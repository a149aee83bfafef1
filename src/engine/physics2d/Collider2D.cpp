/*
 * Point tests and world-space boxes for the box, circle and polygon shapes. The box and polygon
 * tests carry the world point back through the inverse of the object's 2D matrix and compare it in
 * local space, while the circle compares in world space. The bounds of box and polygon go the
 * other way: local points are mapped to the world and their minimum and maximum taken.
 */
#include "engine/physics2d/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/content/Describe.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/detail/Affine2.h"

namespace mk {

namespace {
// Points exactly on an edge count as inside despite float rounding of the inverse.
constexpr float kEdge = 1e-5f;

detail::Affine2 WorldOf(const Component& c) { return detail::Affine2::From(c.transform().WorldMatrix()); }

// Reads local[0] before the loop, so `count` must be at least 1. The box is flat, with both faces
// at `z`.
Bounds BoundsOf(const detail::Affine2& m, const glm::vec2* local, size_t count, float z) {
  glm::vec2 lo = m.Apply(local[0]), hi = lo;
  for (size_t i = 1; i < count; ++i) {
    glm::vec2 p = m.Apply(local[i]);
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Bounds::FromMinMax({lo, z}, {hi, z});
}
}  // namespace

void Collider2D::Describe(Fields<Collider2D>& f) {
  f.Field("offset", &Collider2D::offset).Field("isTrigger", &Collider2D::isTrigger);
}

bool BoxCollider2D::OverlapPoint(glm::vec2 worldPoint) const {
  auto inverse = WorldOf(*this).Inverse();
  // A transform squashed to a line or point has no inverse, so the box then hits nothing.
  if (!inverse) return false;
  glm::vec2 p = inverse->Apply(worldPoint) - offset;
  // A negative size still hits: (-2, 4) gives half extents (1, 2).
  glm::vec2 half = glm::abs(size) * 0.5f;
  return std::fabs(p.x) <= half.x + kEdge && std::fabs(p.y) <= half.y + kEdge;
}

Bounds BoxCollider2D::bounds() const {
  glm::vec2 h = size * 0.5f;
  const glm::vec2 corners[4] = {offset - h, offset + glm::vec2(h.x, -h.y), offset + h, offset + glm::vec2(-h.x, h.y)};
  return BoundsOf(WorldOf(*this), corners, 4, transform().position().z);
}

void BoxCollider2D::Describe(Fields<BoxCollider2D>& f) { f.Inherit<Collider2D>().Field("size", &BoxCollider2D::size); }

glm::vec2 CircleCollider2D::worldCenter() const { return WorldOf(*this).Apply(offset); }

// The sign of radius and scale is dropped: radius 0.5 under scale (2, -3) gives 1.5.
float CircleCollider2D::worldRadius() const {
  glm::vec3 s = transform().lossyScale();
  return std::fabs(radius) * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider2D::OverlapPoint(glm::vec2 worldPoint) const {
  glm::vec2 d = worldPoint - worldCenter();
  float r = worldRadius();
  // Squared distances avoid a square root, so here the slack is added to the squared radius.
  return d.x * d.x + d.y * d.y <= r * r + kEdge;
}

Bounds CircleCollider2D::bounds() const {
  float r = worldRadius();
  return {glm::vec3(worldCenter(), transform().position().z), glm::vec3(2.f * r, 2.f * r, 0.f)};
}

void CircleCollider2D::Describe(Fields<CircleCollider2D>& f) {
  f.Inherit<Collider2D>().Field("radius", &CircleCollider2D::radius);
}

bool PolygonCollider2D::OverlapPoint(glm::vec2 worldPoint) const {
  if (points.size() < 3) return false;
  auto inverse = WorldOf(*this).Inverse();
  if (!inverse) return false;
  const glm::vec2 p = inverse->Apply(worldPoint) - offset;
  // Even-odd crossings, with a separate check so points on an edge count.
  bool inside = false;
  // j trails i and starts at the last point, so the closing edge is tested first.
  for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
    const glm::vec2 a = points[i], b = points[j];
    const glm::vec2 ab = b - a, ap = p - a;
    const float len2 = ab.x * ab.x + ab.y * ab.y;
    const float cross = ab.x * ap.y - ab.y * ap.x;
    // cross divided by the edge length is the distance from the edge's line; scaling kEdge instead
    // avoids the division. Repeated points give a zero length and are skipped, since t would
    // divide by it.
    if (len2 > 0.f && std::fabs(cross) <= kEdge * std::sqrt(len2)) {
      float t = (ap.x * ab.x + ap.y * ab.y) / len2;
      if (t >= 0.f && t <= 1.f) return true;
    }
    // Counting one end of the edge but not the other keeps a shared corner from toggling twice,
    // and horizontal edges never reach the division. In the square (0, 0) to (2, 2), the point (1,
    // 1) crosses the side at x = 2 but not the one at x = 0, so it is inside.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

Bounds PolygonCollider2D::bounds() const {
  // Without points the box has no size and sits at the object's position, ignoring `offset`.
  if (points.empty()) return {transform().position(), glm::vec3(0.f)};
  const detail::Affine2 m = WorldOf(*this);
  glm::vec2 lo = m.Apply(points[0] + offset), hi = lo;
  for (glm::vec2 q : points) {
    glm::vec2 w = m.Apply(q + offset);
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  float z = transform().position().z;
  return Bounds::FromMinMax({lo, z}, {hi, z});
}

void PolygonCollider2D::Describe(Fields<PolygonCollider2D>& f) {
  f.Inherit<Collider2D>().Field("points", &PolygonCollider2D::points);
}

}  // namespace mk
