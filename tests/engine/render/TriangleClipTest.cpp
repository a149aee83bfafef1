#include <gtest/gtest.h>

#include <vector>

#include "engine/render/TriangleClip.h"

namespace mk {
namespace {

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
  ClipTriangles(tri, {}, lo, hi, out);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.size() % 3, 0u);
  // Inside the square it is the part under y = (x + 10) / 2: area 75.
  EXPECT_NEAR(Area(out), 75.f, 1e-3f);
  for (const Vertex& v : out) {
    EXPECT_TRUE(AllInside(std::span(&v, 1), lo, hi)) << v.position.x << "," << v.position.y;
    EXPECT_NEAR(v.uv.x, (v.position.x + 10) / 20, 1e-4f);
    EXPECT_NEAR(v.color.r, (v.position.x + 10) * 10, 1.f);
  }

  // Wholly inside: passed on as it is; wholly outside: nothing; indices are followed.
  const std::vector<Vertex> quad = {{{1, 1}}, {{9, 1}}, {{9, 9}}, {{1, 9}}, {{20, 20}}, {{30, 20}}, {{30, 30}}};
  const std::vector<int> indices = {0, 1, 2, 0, 2, 3, 4, 5, 6};
  out.clear();
  ClipTriangles(quad, indices, lo, hi, out);
  EXPECT_EQ(out.size(), 6u);
  EXPECT_NEAR(Area(out), 64.f, 1e-3f);
  EXPECT_FALSE(AllInside(quad, lo, hi));
}

}  // namespace
}  // namespace mk
