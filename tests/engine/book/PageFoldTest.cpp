#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/book/PageFold.h"

namespace mk::test {
namespace {

float Area(const ConvexPolygon& p) {
  float twice = 0.f;
  for (int i = 0; i < p.count; ++i) {
    const glm::vec2 a = p.points[static_cast<size_t>(i)], b = p.points[static_cast<size_t>((i + 1) % p.count)];
    twice += a.x * b.y - b.x * a.y;
  }
  return std::abs(twice) * 0.5f;
}

// A 400 x 200 page held at its free bottom corner.
PageFold Held(glm::vec2 follow) {
  PageFold f{{400.f, 200.f}, {400.f, 0.f}, {400.f, 0.f}};
  f.follow = f.Reach(follow);
  return f;
}

TEST(PageFold, ReachKeepsThePaperOnItsSpine) {
  struct Case {
    glm::vec2 target;
    glm::vec2 expected;
  };
  const Case cases[] = {
      {{250.f, 60.f}, {250.f, 60.f}},  // within reach: unchanged
      {{-399.f, 1.f}, {-399.f, 1.f}},  // nearly turned over
      {{800.f, 0.f}, {400.f, 0.f}},    // pulled away from the spine: on the bottom circle
      {{0.f, 900.f}, {0.f, 400.f}},    // straight up: on the bottom circle
      {{0.f, -900.f}, {0.f, 200.f - std::sqrt(400.f * 400.f + 200.f * 200.f)}},  // down: on the top circle
      {{-900.f, -50.f}, {-400.f, 0.f}},  // beyond the turned place: where the circles meet
  };
  for (const Case& c : cases) {
    const glm::vec2 got = Held(c.target).follow;
    EXPECT_NEAR(got.x, c.expected.x, 0.05f) << c.target.x << "," << c.target.y;
    EXPECT_NEAR(got.y, c.expected.y, 0.05f) << c.target.x << "," << c.target.y;
  }
}

TEST(PageFold, FoldMirrorsTheHeldPointAndSplitsThePage) {
  for (const glm::vec2 follow : {glm::vec2(300.f, 40.f), glm::vec2(100.f, 150.f), glm::vec2(-200.f, 30.f)}) {
    const PageFold f = Held(follow);
    ASSERT_TRUE(f.folded());
    const FoldLine line = f.Line();
    const glm::vec2 mirrored = line.Reflect(f.rest);
    EXPECT_NEAR(mirrored.x, follow.x, 1e-3f);
    EXPECT_NEAR(mirrored.y, follow.y, 1e-3f);
    // The two parts tile the page; the flap is on the held point's side and the spine stays flat.
    EXPECT_NEAR(Area(f.FlatPart()) + Area(f.LiftedPart()), 400.f * 200.f, 1.f);
    for (int i = 0; i < f.LiftedPart().count; ++i)
      EXPECT_GE(line.Distance(f.LiftedPart().points[static_cast<size_t>(i)]), -1e-3f);
    EXPECT_LE(line.Distance({0.f, 0.f}), 1e-3f);
    EXPECT_LE(line.Distance({0.f, 200.f}), 1e-3f);
  }
}

TEST(PageFold, ProgressRunsFromFlatOverTheSpineToTurned) {
  EXPECT_FLOAT_EQ(Held({400.f, 0.f}).Progress(), 0.f);
  EXPECT_FALSE(Held({400.f, 0.f}).folded());
  EXPECT_FLOAT_EQ(Held({0.f, 0.f}).Progress(), 0.5f);
  const PageFold turned = Held({-400.f, 0.f});
  EXPECT_FLOAT_EQ(turned.Progress(), 1.f);
  EXPECT_NEAR(Area(turned.FlatPart()), 0.f, 1e-3f);  // fully turned: the fold is the spine
}

TEST(PageFold, ClipToBandKeepsTheStripBetweenTwoDistances) {
  const ConvexPolygon square = ConvexPolygon::Rectangle({0.f, 0.f}, {10.f, 10.f});
  const FoldLine diagonal{{5.f, 5.f}, glm::normalize(glm::vec2(1.f, 1.f))};
  EXPECT_NEAR(Area(ClipToBand(square, diagonal, 0.f, 100.f)), 50.f, 1e-3f);
  const FoldLine vertical{{4.f, 0.f}, {1.f, 0.f}};
  EXPECT_NEAR(Area(ClipToBand(square, vertical, -1.f, 2.f)), 30.f, 1e-3f);
  EXPECT_TRUE(ClipToBand(square, vertical, 20.f, 30.f).empty());
}

}  // namespace
}  // namespace mk::test
