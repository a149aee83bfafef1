/*
 * Checks the geometry that prepares triangles before drawing: clipping to a rectangle, and
 * splitting triangles that cover too much texture for the software filler. Both write plain lists,
 * three vertices per triangle, so the tests judge the result by properties instead of exact
 * pieces. Area shows that nothing is lost or doubled, Cross gives winding and position within the
 * source triangle, and uv and colour must stay linear across each cut.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/TriangleClip.h"

namespace mk {
namespace {

// Sums half the absolute cross product of each triple, so opposite windings cannot cancel out.
// Overlapping pieces count twice, which makes a duplicated piece show up as extra area.
float Area(const std::vector<Vertex>& tris) {
  float a = 0;
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    const glm::vec2 p = tris[i].position, q = tris[i + 1].position, r = tris[i + 2].position;
    a += 0.5f * std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y));
  }
  return a;
}

TEST(TriangleClip, KeepsWhatIsInsideAndInterpolatesAlongTheCut) {
  const glm::vec2 lo(0, 0), hi(10, 10);
  // A right triangle from (−10, 0) to (10, 0) to (10, 10): u runs 0..1 with x, red fades with x.
  const std::vector<Vertex> tri = {{{-10, 0}, {0, 0, 0, 255}, {0, 0}},
                                   {{10, 0}, {200, 0, 0, 255}, {1, 0}},
                                   {{10, 10}, {200, 0, 0, 255}, {1, 1}}};
  std::vector<Vertex> out;
  // Empty indices mean the vertices are taken in order, three to a triangle.
  ClipTriangles(tri, {}, lo, hi, out);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.size() % 3, 0u);
  // Inside the square it is the part under y = (x + 10) / 2: area 75.
  EXPECT_NEAR(Area(out), 75.f, 1e-3f);
  for (const Vertex& v : out) {
    EXPECT_TRUE(AllInside(std::span(&v, 1), lo, hi)) << v.position.x << "," << v.position.y;
    // Both values are linear in x: a vertex cut at x = 0 must have u = 0.5 and red = 100. Red gets
    // a tolerance of 1 for rounding to a whole channel value.
    EXPECT_NEAR(v.uv.x, (v.position.x + 10) / 20, 1e-4f);
    EXPECT_NEAR(v.color.r, (v.position.x + 10) * 10, 1.f);
  }

  // Wholly inside: passed on as it is; wholly outside: nothing; indices are followed.
  const std::vector<Vertex> quad = {{{1, 1}}, {{9, 1}}, {{9, 9}}, {{1, 9}}, {{20, 20}}, {{30, 20}}, {{30, 30}}};
  // The first six indices make an 8 by 8 square inside the bounds, the last three a triangle
  // beyond them. Six vertices and an area of 64 therefore mean the square passed uncut.
  const std::vector<int> indices = {0, 1, 2, 0, 2, 3, 4, 5, 6};
  out.clear();
  ClipTriangles(quad, indices, lo, hi, out);
  EXPECT_EQ(out.size(), 6u);
  EXPECT_NEAR(Area(out), 64.f, 1e-3f);
  EXPECT_FALSE(AllInside(quad, lo, hi));
}

// Twice the signed area of a, b, c: the sign gives the winding, and ratios of two results give
// barycentric weights.
double Cross(const Vertex& a, const Vertex& b, const Vertex& c) {
  return double(b.position.x - a.position.x) * (c.position.y - a.position.y) -
         double(b.position.y - a.position.y) * (c.position.x - a.position.x);
}

// The flag says whether the triangle is over the limit to begin with, and so whether it may come
// out changed.
struct FitCase {
  const char* name;
  std::vector<Vertex> triangle;
  glm::vec2 textureSize;
  bool rewritten;
};

TEST(TriangleClip, SoftwareFitKeepsTheTriangleAndItsMappingWithinTheFillerLimit) {
  const std::vector<FitCase> cases = {
      {"half of a big picture's quad, its last corner far out",
       {{{20, 940}, {}, {0, 0}}, {{517, 940}, {}, {1, 0}}, {{520, 20}, {}, {1, 1}}}, {880, 1720}, true},
      {"every corner far from the picture's origin: halved",
       {{{0, 0}, {}, {0.9f, 0.9f}}, {{540, 0}, {}, {1, 0.9f}}, {{540, 960}, {}, {1, 1}}}, {4096, 4096}, true},
      {"counter-clockwise, so halving must keep the winding",
       {{{540, 960}, {}, {1, 1}}, {{540, 0}, {}, {1, 0.9f}}, {{0, 0}, {}, {0.9f, 0.9f}}}, {4096, 4096}, true},
      {"small enough: passed on untouched",
       {{{0, 0}, {}, {0, 0}}, {{100, 0}, {}, {1, 0}}, {{100, 100}, {}, {1, 1}}}, {256, 256}, false},
  };
  for (const FitCase& c : cases) {
    const auto& t = c.triangle;
    EXPECT_EQ(ExceedsSoftwareTexelArea(t, {}, c.textureSize), c.rewritten) << c.name;
    std::vector<Vertex> out;
    FitSoftwareTexelArea(t, {}, c.textureSize, out);
    ASSERT_EQ(out.size() % 3, 0u) << c.name;
    EXPECT_FALSE(ExceedsSoftwareTexelArea(out, {}, c.textureSize)) << c.name;
    // The tolerance is one percent of the triangle's own area, since the cases differ greatly in
    // size.
    EXPECT_NEAR(Area(out), Area(t), 1e-2f * Area(t)) << c.name;
    if (!c.rewritten) {
      ASSERT_EQ(out.size(), 3u);
      for (int i = 0; i < 3; ++i) EXPECT_EQ(out[i].position, t[i].position) << c.name;
    }
    const double whole = Cross(t[0], t[1], t[2]);
    for (size_t i = 0; i < out.size(); i += 3) {
      // The product is positive only when piece and whole wind the same way, so a piece with no
      // area fails too.
      EXPECT_GT(Cross(out[i], out[i + 1], out[i + 2]) * whole, 0.0) << c.name << ": a piece turned over";
      for (size_t k = i; k < i + 3; ++k) {
        // The picture is mapped as on the whole triangle: each corner's uv is the whole's at that point.
        const double w0 = Cross(out[k], t[1], t[2]) / whole, w1 = Cross(t[0], out[k], t[2]) / whole;
        // Each weight is the share of the area facing its corner. At t[0] they are 1, 0 and 0,
        // giving exactly that corner's uv.
        const glm::vec2 uv = t[0].uv * float(w0) + t[1].uv * float(w1) + t[2].uv * float(1 - w0 - w1);
        EXPECT_NEAR(out[k].uv.x, uv.x, 1e-4f) << c.name;
        EXPECT_NEAR(out[k].uv.y, uv.y, 1e-4f) << c.name;
      }
    }
  }
}

}  // namespace
}  // namespace mk
