#include "RenderTestSupport.h"
#include "engine/scratch/ScratchLayer.h"

namespace mk::test {
namespace {

// The four-colour test picture as a scratch surface over the whole 200 x 200
// screen (a 40 x 40 mask, 20 mask pixels a unit) on black: where the mask is
// erased the background shows. Each frame draws the mask as it is after
// every change, including the ones drawn over an earlier upload.
TEST_F(RenderTest, ARubbedLayerIsDrawnThroughItsMaskAfterEveryChange) {
  GameObject* o = Create("Mask", nullptr, false);
  auto* layer = o->AddComponent<ScratchLayer>();
  layer->sprite.path = RenderData("quadrants.png");
  layer->sprite.pixelsPerUnit = 20.f;
  layer->brushRadius = 0.3f;
  o->SetActive(true);
  ASSERT_NE(layer->mask(), nullptr);
  ASSERT_EQ(layer->mask()->Width(), 40);

  struct Step {
    const char* what;
    glm::u8vec4 topLeft, topRight, bottomLeft;  // the centres of the red, green and blue quarters
  };
  const auto check = [&](const Step& s) {
    RgbaImage frame = Render();
    ASSERT_TRUE(frame) << s.what;
    EXPECT_TRUE(ColorNear(frame.AtScreen(50, 150), s.topLeft)) << s.what;
    EXPECT_TRUE(ColorNear(frame.AtScreen(150, 150), s.topRight)) << s.what;
    EXPECT_TRUE(ColorNear(frame.AtScreen(50, 50), s.bottomLeft)) << s.what;
  };
  check({"untouched", kRed, kGreen, kBlue});
  layer->Rub({-0.5f, 0.5f, 0});
  check({"rubbed on red", kBlack, kGreen, kBlue});
  layer->Rub({0.5f, 0.5f, 0});  // the next frame: one stroke on to the green
  check({"stroke on to green", kBlack, kBlack, kBlue});
  layer->SetMode(ScratchMode::Restore);
  layer->Rub({-0.5f, 0.5f, 0});
  check({"red restored", kRed, kBlack, kBlue});
  layer->Fill();
  check({"filled", kBlack, kBlack, kBlack});
  layer->Clear();
  check({"cleared", kRed, kGreen, kBlue});
}

}  // namespace
}  // namespace mk::test
