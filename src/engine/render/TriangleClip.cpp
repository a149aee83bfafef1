#include "engine/render/TriangleClip.h"

#include <array>
#include <cmath>

namespace mk {
namespace {

Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
  Vertex v;
  v.position = a.position + (b.position - a.position) * t;
  v.uv = a.uv + (b.uv - a.uv) * t;
  for (int i = 0; i < 4; ++i) {
    v.color[i] = static_cast<glm::u8vec4::value_type>(std::lround(a.color[i] + (b.color[i] - a.color[i]) * t));
  }
  return v;
}

// A convex polygon of at most 3 + 4 corners (each of the four cuts adds one).
struct Polygon {
  std::array<Vertex, 8> corners;
  int count = 0;
};

// Keeps the part of `in` where sign * (coordinate axis - limit) >= 0.
Polygon Cut(const Polygon& in, int axis, float limit, float sign) {
  Polygon out;
  for (int i = 0; i < in.count; ++i) {
    const Vertex& a = in.corners[i];
    const Vertex& b = in.corners[(i + 1) % in.count];
    const float da = sign * (a.position[axis] - limit);
    const float db = sign * (b.position[axis] - limit);
    if (da >= 0) out.corners[out.count++] = a;
    if ((da >= 0) != (db >= 0)) out.corners[out.count++] = Lerp(a, b, da / (da - db));
  }
  return out;
}

}  // namespace

bool AllInside(std::span<const Vertex> vertices, glm::vec2 lo, glm::vec2 hi) {
  for (const Vertex& v : vertices) {
    if (v.position.x < lo.x || v.position.y < lo.y || v.position.x > hi.x || v.position.y > hi.y) return false;
  }
  return true;
}

void ClipTriangles(std::span<const Vertex> vertices, std::span<const int> indices, glm::vec2 lo, glm::vec2 hi,
                   std::vector<Vertex>& out) {
  const size_t n = indices.empty() ? vertices.size() : indices.size();
  const auto at = [&](size_t i) -> const Vertex* {
    const size_t k = indices.empty() ? i : static_cast<size_t>(indices[i]);
    return k < vertices.size() ? &vertices[k] : nullptr;
  };
  for (size_t i = 0; i + 2 < n; i += 3) {
    Polygon p;
    for (size_t j = 0; j < 3; ++j) {
      const Vertex* v = at(i + j);
      if (!v) break;
      p.corners[p.count++] = *v;
    }
    if (p.count < 3) continue;
    p = Cut(p, 0, lo.x, 1.f);
    p = Cut(p, 0, hi.x, -1.f);
    p = Cut(p, 1, lo.y, 1.f);
    p = Cut(p, 1, hi.y, -1.f);
    for (int k = 1; k + 1 < p.count; ++k) {
      out.push_back(p.corners[0]);
      out.push_back(p.corners[k]);
      out.push_back(p.corners[k + 1]);
    }
  }
}

}  // namespace mk
