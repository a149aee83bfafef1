#pragma once
// The 2D part of a transform's world matrix (x, y only), and its inverse,
// so colliders test points in their own space without inverting a 4x4
// whose z scale may well be zero.
#include <cmath>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <optional>

namespace mk::detail {

struct Affine2 {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty

  static Affine2 From(const glm::mat4& m) { return {m[0][0], m[0][1], m[1][0], m[1][1], m[3][0], m[3][1]}; }
  glm::vec2 Apply(glm::vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // None when the transform squashes the plane (a zero scale).
  std::optional<Affine2> Inverse() const {
    const float det = a * d - b * c;
    if (!(std::fabs(det) > 1e-12f)) return std::nullopt;
    const float id = 1.f / det;
    Affine2 r{d * id, -b * id, -c * id, a * id, 0.f, 0.f};
    r.tx = -(r.a * tx + r.c * ty);
    r.ty = -(r.b * tx + r.d * ty);
    return r;
  }
};

}  // namespace mk::detail
