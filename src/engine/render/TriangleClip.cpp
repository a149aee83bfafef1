/*
 * Fits textured triangle lists to SDL's software renderer in two independent ways. ClipTriangles
 * passes each triangle through four half-plane cuts and fans out what is left;
 * FitSoftwareTexelArea turns or halves triangles whose area times texel position is too large.
 * Both append whole triangles to the caller's vector without clearing it, and nothing is kept
 * between calls.
 */
#include "engine/render/TriangleClip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>

namespace mk {
namespace {

Vertex Lerp(const Vertex& a, const Vertex& b, float t) {
  Vertex v;
  v.position = a.position + (b.position - a.position) * t;
  v.uv = a.uv + (b.uv - a.uv) * t;
  for (int i = 0; i < 4; ++i) {
    // Rounded, since a plain cast would drop the fraction and could darken new corners. With t in
    // [0, 1] the result lies between the two channel values, so it fits a byte.
    v.color[i] = static_cast<glm::u8vec4::value_type>(std::lround(a.color[i] + (b.color[i] - a.color[i]) * t));
  }
  return v;
}

// A convex polygon of at most 3 + 4 corners (each of the four cuts adds one).
constexpr int kMaxCorners = 8;
struct Polygon {
  std::array<Vertex, kMaxCorners> corners;
  int count = 0;
};

// Keeps the part of `in` where sign * (coordinate axis - limit) >= 0.
Polygon Cut(const Polygon& in, int axis, float limit, float sign) {
  Polygon out;
  for (int i = 0; i < in.count; ++i) {
    const Vertex& a = in.corners[i];
    const Vertex& b = in.corners[(i + 1) % in.count];
    // Distances are at least 0 on the kept side; sign -1 serves an upper limit. Limit 150 with
    // corners at 100 and 200 gives 50 and -50, so t is 0.5.
    const float da = sign * (a.position[axis] - limit);
    const float db = sign * (b.position[axis] - limit);
    // A convex polygon gains one corner a cut; the bound only matters for rounding-bent ones.
    if (da >= 0 && out.count < kMaxCorners) out.corners[out.count++] = a;
    // Just one of the two distances passes the test, so da - db cannot be 0. A corner exactly on
    // the limit may come out twice, which only adds a triangle without area.
    if ((da >= 0) != (db >= 0) && out.count < kMaxCorners) out.corners[out.count++] = Lerp(a, b, da / (da - db));
  }
  return out;
}

double PixelArea(const Vertex& a, const Vertex& b, const Vertex& c) {
  const double abx = b.position.x - a.position.x, aby = b.position.y - a.position.y;
  const double acx = c.position.x - a.position.x, acy = c.position.y - a.position.y;
  return std::abs(abx * acy - aby * acx) * 0.5;
}

double TexelReach(const Vertex& v, glm::vec2 size) {
  return std::max(std::abs(static_cast<double>(v.uv.x) * size.x), std::abs(static_cast<double>(v.uv.y) * size.y));
}

// Only c's texel position counts, so the load depends on which corner is last: area 500000 gives
// 1024000000 with c at uv (1, 1) of a 2048-pixel square, but 0 with c at uv (0, 0).
double LastCornerLoad(const Vertex& a, const Vertex& b, const Vertex& c, glm::vec2 size) {
  return PixelArea(a, b, c) * TexelReach(c, size);
}

// Calls `each` with the corners of every triangle; a triangle naming a vertex that does not exist is skipped.
template <typename F>
void ForEachTriangle(std::span<const Vertex> vertices, std::span<const int> indices, F&& each) {
  const size_t n = indices.empty() ? vertices.size() : indices.size();
  const auto at = [&](size_t i) -> const Vertex* {
    // A negative index turns into a huge size_t and fails the bound test below.
    const size_t k = indices.empty() ? i : static_cast<size_t>(indices[i]);
    return k < vertices.size() ? &vertices[k] : nullptr;
  };
  for (size_t i = 0; i + 2 < n; i += 3) {
    const Vertex *a = at(i), *b = at(i + 1), *c = at(i + 2);
    if (a && b && c) each(*a, *b, *c);
  }
}

// Halvings of one triangle at most: 2^12 pieces cover a 4K output shown from an 8K picture.
constexpr int kMaxHalvings = 12;

// Works on copies because it reorders the corners. Each half goes through the same steps, so it
// picks its own last corner afresh.
void EmitFitted(Vertex a, Vertex b, Vertex c, glm::vec2 size, int halvings, std::vector<Vertex>& out) {
  // Turning the corners round keeps the triangle and its winding; only which corner is last changes.
  const double ra = TexelReach(a, size), rb = TexelReach(b, size), rc = TexelReach(c, size);
  if (ra < rb && ra < rc) {
    std::swap(a, c);
    std::swap(a, b);  // b c a
  } else if (rb < rc) {
    std::swap(b, c);
    std::swap(a, b);  // c a b
  }
  // Each halving halves the area; at the depth cap a piece goes out whatever its load, which ends
  // the recursion.
  if (LastCornerLoad(a, b, c, size) < kSoftwareTexelAreaLimit || halvings >= kMaxHalvings) {
    out.insert(out.end(), {a, b, c});
    return;
  }
  const double ab = glm::dot(b.position - a.position, b.position - a.position);
  const double bc = glm::dot(c.position - b.position, c.position - b.position);
  const double ca = glm::dot(a.position - c.position, a.position - c.position);
  // Splitting the longest edge avoids slivers. Both halves share m, each in the slot of the end it
  // replaces, which keeps the winding.
  if (ab >= bc && ab >= ca) {
    const Vertex m = Lerp(a, b, 0.5f);
    EmitFitted(a, m, c, size, halvings + 1, out);
    EmitFitted(m, b, c, size, halvings + 1, out);
  } else if (bc >= ca) {
    const Vertex m = Lerp(b, c, 0.5f);
    EmitFitted(a, b, m, size, halvings + 1, out);
    EmitFitted(a, m, c, size, halvings + 1, out);
  } else {
    const Vertex m = Lerp(c, a, 0.5f);
    EmitFitted(a, b, m, size, halvings + 1, out);
    EmitFitted(m, b, c, size, halvings + 1, out);
  }
}

}  // namespace

bool ExceedsSoftwareTexelArea(std::span<const Vertex> vertices, std::span<const int> indices, glm::vec2 textureSize) {
  bool over = false;
  ForEachTriangle(vertices, indices, [&](const Vertex& a, const Vertex& b, const Vertex& c) {
    over = over || LastCornerLoad(a, b, c, textureSize) >= kSoftwareTexelAreaLimit;
  });
  return over;
}

void FitSoftwareTexelArea(std::span<const Vertex> vertices, std::span<const int> indices, glm::vec2 textureSize,
                          std::vector<Vertex>& out) {
  ForEachTriangle(vertices, indices, [&](const Vertex& a, const Vertex& b, const Vertex& c) {
    if (LastCornerLoad(a, b, c, textureSize) < kSoftwareTexelAreaLimit) out.insert(out.end(), {a, b, c});
    else EmitFitted(a, b, c, textureSize, 0, out);
  });
}

// Points on the border count as inside, an empty span gives true, and vertices that no index names
// are tested too.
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
    // The cuts keep the polygon convex, so a fan from corner 0 covers it: 5 corners give 3
    // triangles, fewer than 3 give none.
    for (int k = 1; k + 1 < p.count; ++k) {
      out.push_back(p.corners[0]);
      out.push_back(p.corners[k]);
      out.push_back(p.corners[k + 1]);
    }
  }
}

}  // namespace mk
