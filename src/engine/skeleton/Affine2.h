#pragma once
// A 2D affine transform [a b x; c d y], the form bone and attachment
// transforms take in skeleton space.
#include <cmath>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>

namespace mk {

struct Affine2 {
  float a = 1.f, b = 0.f, c = 0.f, d = 1.f;
  float x = 0.f, y = 0.f;

  // Translate * rotate (degrees, counter-clockwise) * scale, the order in
  // which bones and attachments place themselves in their parent's space.
  static Affine2 FromLocal(float x, float y, float rotationDegrees, float scaleX, float scaleY) {
    const float r = rotationDegrees * 0.017453292519943295f;
    const float cs = std::cos(r), sn = std::sin(r);
    return {cs * scaleX, -sn * scaleY, sn * scaleX, cs * scaleY, x, y};
  }

  glm::vec2 Apply(glm::vec2 p) const { return {a * p.x + b * p.y + x, c * p.x + d * p.y + y}; }

  Affine2 operator*(const Affine2& o) const {
    return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d,
            a * o.x + b * o.y + x, c * o.x + d * o.y + y};
  }

  // Angle of the transformed x axis, in degrees.
  float RotationDegrees() const { return std::atan2(c, a) * 57.29577951308232f; }

  // The same transform as a 4x4 matrix acting on (x, y, z, 1), z passed through.
  glm::mat4 ToMat4() const {
    glm::mat4 m(1.f);
    m[0][0] = a; m[0][1] = c;
    m[1][0] = b; m[1][1] = d;
    m[3][0] = x; m[3][1] = y;
    return m;
  }
};

}  // namespace mk
