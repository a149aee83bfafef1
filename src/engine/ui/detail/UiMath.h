#pragma once
// Small geometry helpers shared by the UI's walks and widgets.
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/vec2.hpp>
#include <optional>

#include "engine/ui/Rect.h"

namespace mk::detail {

// The UI is flat: a point maps through the x/y part of a transform.
inline glm::vec2 TransformPoint2D(const glm::mat4& m, glm::vec2 p) {
  return {m[0].x * p.x + m[1].x * p.y + m[3].x, m[0].y * p.x + m[1].y * p.y + m[3].y};
}

// The local point that lands on `p`; empty when the transform squashes the plane to a line.
inline std::optional<glm::vec2> InverseTransformPoint2D(const glm::mat4& m, glm::vec2 p) {
  const float a = m[0].x, b = m[1].x, c = m[0].y, d = m[1].y;
  const float det = a * d - b * c;
  if (det == 0.f) return std::nullopt;
  const glm::vec2 q = p - glm::vec2(m[3].x, m[3].y);
  return glm::vec2((d * q.x - b * q.y) / det, (a * q.y - c * q.x) / det);
}

// The screen box around a local rectangle.
inline Rect ScreenBounds(const glm::mat4& m, const Rect& r) {
  glm::vec2 c[4] = {TransformPoint2D(m, r.min()), TransformPoint2D(m, {r.xMin(), r.yMax()}),
                    TransformPoint2D(m, r.max()), TransformPoint2D(m, {r.xMax(), r.yMin()})};
  glm::vec2 lo = c[0], hi = c[0];
  for (auto& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::FromMinMax(lo, hi);
}

}  // namespace mk::detail
