#include "UiTestSupport.h"

namespace mk::test {
namespace {

TEST_F(UiTest, ScalerFitsTheReferenceLayoutToPhoneAndTabletScreens) {
  struct Case {
    glm::vec2 screen;
    ScreenMatchMode mode;
    float match;
    float scale;
    glm::vec2 canvasSize;
  };
  const Case cases[] = {
      // The reference phone: nothing to fit, whatever the match.
      {{1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 0.f, 1.f, {1080, 1920}},
      {{1080, 1920}, ScreenMatchMode::MatchWidthOrHeight, 1.f, 1.f, {1080, 1920}},
      // A 3:4 tablet: matching the width gives a short canvas, matching the
      // height (as the game does on wide screens) a wide one.
      {{1536, 2048}, ScreenMatchMode::MatchWidthOrHeight, 0.f, 1536.f / 1080.f, {1080, 1440}},
      {{1536, 2048}, ScreenMatchMode::MatchWidthOrHeight, 1.f, 2048.f / 1920.f, {1440, 1920}},
      {{1536, 2048}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.231681f, {1247.07f, 1662.77f}},
      // A tall 9:20 phone.
      {{1080, 2400}, ScreenMatchMode::MatchWidthOrHeight, 0.f, 1.f, {1080, 2400}},
      {{1080, 2400}, ScreenMatchMode::MatchWidthOrHeight, 1.f, 1.25f, {864, 1920}},
      {{1080, 2400}, ScreenMatchMode::MatchWidthOrHeight, 0.5f, 1.118034f, {965.98f, 2146.63f}},
      // Expand keeps the whole reference on screen; Shrink fills the screen with it.
      {{1536, 2048}, ScreenMatchMode::Expand, 0.f, 2048.f / 1920.f, {1440, 1920}},
      {{1536, 2048}, ScreenMatchMode::Shrink, 0.f, 1536.f / 1080.f, {1080, 1440}},
  };
  for (const Case& c : cases) {
    Screen::SetSize(static_cast<int>(c.screen.x), static_cast<int>(c.screen.y));
    scaler->screenMatchMode = c.mode;
    scaler->matchWidthOrHeight = c.match;
    std::string what = std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y)) + " mode " +
                       std::to_string(int(c.mode)) + " match " + std::to_string(c.match);
    EXPECT_NEAR(scaler->ScaleFor(c.screen), c.scale, 1e-4f) << what;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << what;
    EXPECT_TRUE(Near(canvas->size(), c.canvasSize, 0.05f)) << what;
    EXPECT_TRUE(Near(canvasObject->GetComponent<RectTransform>()->rect().size(), c.canvasSize, 0.05f)) << what;
  }
}

TEST_F(UiTest, ConstantPixelSizeUsesItsOwnFactor) {
  scaler->uiScaleMode = UiScaleMode::ConstantPixelSize;
  scaler->scaleFactor = 2.f;
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.f);
  EXPECT_TRUE(Near(canvas->size(), {540, 960}));
}

TEST_F(UiTest, AnchoredElementsFollowTheScreenEdgesOnEveryShape) {
  // A full-screen backdrop and a 100 x 100 badge hung in the top-right corner, 20 units in.
  RectTransform* back = MakeStretch("Back", nullptr);
  RectTransform* badge = MakeRect("Badge", nullptr, {-20, -20}, {100, 100}, {1, 1}, {1, 1});
  scaler->matchWidthOrHeight = 1.f;
  struct Case {
    int w, h;
    float scale;
  };
  for (Case c : {Case{1080, 1920, 1.f}, Case{1536, 2048, 2048.f / 1920.f}, Case{1080, 2400, 1.25f}}) {
    Screen::SetSize(c.w, c.h);
    auto full = back->ScreenCorners();
    EXPECT_TRUE(Near(full[0], {0, 0}, 0.05f)) << c.w;
    EXPECT_TRUE(Near(full[2], {float(c.w), float(c.h)}, 0.05f)) << c.w;
    auto corners = badge->ScreenCorners();
    const glm::vec2 topRight(c.w - 20 * c.scale, c.h - 20 * c.scale);
    EXPECT_TRUE(Near(corners[2], topRight, 0.05f)) << c.w;
    EXPECT_TRUE(Near(corners[0], topRight - glm::vec2(100 * c.scale), 0.05f)) << c.w;
  }
}

}  // namespace
}  // namespace mk::test
