#include <set>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/LineRenderer.h"

namespace mk::test {
namespace {

class LineTest : public RenderTest {
 protected:
  LineRenderer* AddLine(std::vector<glm::vec3> points, float width, glm::vec4 color = {1, 0, 0, 1}) {
    auto* line = Create("line")->AddComponent<LineRenderer>();
    line->width = width;
    line->color = color;
    line->SetPositionCount(static_cast<int>(points.size()));
    for (size_t i = 0; i < points.size(); ++i) line->SetPosition(static_cast<int>(i), points[i]);
    return line;
  }
};

struct LinePixel {
  glm::ivec2 at;
  bool covered;
};

TEST_F(LineTest, DrawsPositionsInWorldSpaceWithItsWidth) {
  // 0.2 units wide: 20 px, 10 each side of the centre line.
  AddLine({{-0.5f, 0, 0}, {0.5f, 0, 0}}, 0.2f);
  // A corner: up to the apex and down again; the mitre fills the apex.
  AddLine({{-0.8f, 0.3f, 0}, {-0.6f, 0.7f, 0}, {-0.4f, 0.3f, 0}}, 0.1f);
  RgbaImage frame = Render();
  const std::vector<LinePixel> pixels = {
      {{100, 100}, true},  {{100, 108}, true}, {{100, 92}, true},  {{100, 113}, false}, {{100, 87}, false},
      {{52, 100}, true},   {{148, 100}, true}, {{45, 100}, false}, {{155, 100}, false},
      {{40, 171}, true},   {{40, 155}, false},  // apex of the corner at (40, 170) and inside the V
  };
  for (const auto& p : pixels)
    EXPECT_TRUE(ColorNear(frame.AtScreen(p.at.x, p.at.y), p.covered ? kRed : kBlack)) << p.at.x << "," << p.at.y;
}

TEST_F(LineTest, SharpZigzagKeepsEverySegmentItsFullWidth) {
  // A finger rubbing left and right: corners of about 20 degrees, 6 px wide.
  // The middle segment runs from (160, 110) to (40, 90), through the centre.
  AddLine({{-0.6f, 0.3f, 0}, {0.6f, 0.1f, 0}, {-0.6f, -0.1f, 0}, {0.6f, -0.3f, 0}}, 0.06f);
  // A hairpin that doubles straight back on itself still shows both ways.
  AddLine({{-0.8f, -0.8f, 0}, {0.2f, -0.8f, 0}, {-0.8f, -0.8f, 0}}, 0.06f);
  RgbaImage frame = Render();
  const std::vector<LinePixel> pixels = {
      {{100, 102}, true}, {{100, 98}, true},   // both edges of the middle segment
      {{100, 121}, true}, {{100, 79}, true},   // the first and last segments
      {{100, 110}, false}, {{100, 90}, false},  // the gaps between them
      {{150, 108}, true}, {{50, 92}, true},    // near the corners
      {{60, 20}, true}, {{60, 24}, false},     // the hairpin
  };
  for (const auto& p : pixels)
    EXPECT_TRUE(ColorNear(frame.AtScreen(p.at.x, p.at.y), p.covered ? kRed : kBlack)) << p.at.x << "," << p.at.y;
}

TEST_F(LineTest, LocalPositionsFollowTheTransformWhenNotInWorldSpace) {
  LineRenderer* line = AddLine({{-0.2f, 0, 0}, {0.2f, 0, 0}}, 0.1f, {0, 1, 0, 1});
  line->useWorldSpace = false;
  line->transform().SetLocalPosition({0.5f, 0.5f, 0});
  line->transform().SetLocalRotation(90.f);
  RgbaImage frame = Render();
  EXPECT_TRUE(ColorNear(frame.AtScreen(150, 165), kGreen)) << "turned upright around (150, 150)";
  EXPECT_TRUE(ColorNear(frame.AtScreen(165, 150), kBlack));
  Bounds b = line->bounds();
  EXPECT_NEAR(b.center.x, 0.5f, 1e-5f);
  EXPECT_NEAR(b.size.y, 0.4f, 1e-5f);
  EXPECT_NEAR(b.size.x, 0.f, 1e-5f);
}

TEST_F(LineTest, FewerThanTwoDistinctPositionsDrawNothing) {
  AddLine({{0, 0, 0}}, 0.5f);
  AddLine({{0.3f, 0.3f, 0}, {0.3f, 0.3f, 0}, {0.3f, 0.3f, 0}}, 0.5f);  // a tap that never moved
  RgbaImage frame = Render();
  EXPECT_TRUE(ColorNear(frame.AtScreen(100, 100), kBlack));
  EXPECT_TRUE(ColorNear(frame.AtScreen(130, 130), kBlack));
}

TEST_F(LineTest, PositionCountGrowsEveryFrameWithoutReallocatingEachTime) {
  LineRenderer* line = AddLine({{-0.9f, 0, 0}, {-0.9f, 0, 0}}, 0.05f);
  std::set<const glm::vec3*> buffers;
  for (int frame = 0; frame < 600; ++frame) {
    int n = line->positionCount();
    line->SetPositionCount(n + 1);
    line->SetPosition(n, {-0.9f + frame * 0.003f, 0.5f * std::sin(frame * 0.05f), 0});
    buffers.insert(line->positions().data());
    Frames(1);
  }
  EXPECT_EQ(line->positionCount(), 602);
  EXPECT_LE(buffers.size(), 12u);
  EXPECT_EQ(line->GetPosition(0), glm::vec3(-0.9f, 0, 0));
  line->SetPositionCount(2);
  EXPECT_EQ(line->positionCount(), 2);
  line->SetPosition(5, {1, 1, 1});  // out of range: ignored, logged once
  line->SetPosition(6, {1, 1, 1});
  EXPECT_EQ(logs.Count("out of range"), 1);
  EXPECT_EQ(line->GetPosition(5), glm::vec3(0.f));
}

}  // namespace
}  // namespace mk::test
