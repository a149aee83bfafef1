/*
 * Draws text meshes with a headless renderer and judges them by the pixels read back. A test sets
 * up a label and calls Render, which runs one frame and boils the picture down to the box around
 * its bright pixels. Size and anchoring are checked on that box, while renderCount tells whether a
 * frame made the text anew or drew what it already had.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "EngineFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/TextMesh.h"

namespace mk::test {
namespace {

// A 200 x 200 headless frame, camera of size 1 at the origin: 100 pixels a unit.
class TextMeshTest : public EngineTest {
 protected:
  void SetUp() override {
    // Set before the Renderer is made, because SDL reads the variable when its video starts; the
    // dummy driver needs no display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    renderer = std::make_unique<Renderer>(RendererOptions{.headless = true, .width = 200, .height = 200});
    ASSERT_TRUE(renderer->ok());
    renderer->Install(*engine);
    GameObject* cam = Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition({0, 0, -10});
    auto* camera = cam->AddComponent<Camera>();
    // The size is half the view's height, so 2 units span the 200 pixels.
    camera->orthographicSize = 1.f;
    camera->backgroundColor = {0, 0, 0, 1};
  }
  // The box around the pixels that are not background, in screen pixels.
  struct Ink {
    // The box starts inside out, so the first bright pixel sets all four sides; with none, right
    // stays -1 and any() is false.
    int left = 1 << 20, right = -1, bottom = 1 << 20, top = -1;
    bool any() const { return right >= 0; }
  };
  Ink Render() {
    Frames(1);
    RgbaImage image = renderer->ReadFrame();
    Ink ink;
    // Only red above 128 counts, so faint edge pixels are left out and a label without red would
    // read as empty.
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x)
        if (image.AtScreen(x, y).r > 128) {
          ink.left = std::min(ink.left, x);
          ink.right = std::max(ink.right, x);
          ink.bottom = std::min(ink.bottom, y);
          ink.top = std::max(ink.top, y);
        }
    return ink;
  }
  std::unique_ptr<Renderer> renderer;
};

TEST_F(TextMeshTest, DrawsInTheWorldAtItsSizeAnchoredOnItsPosition) {
  GameObject* o = Create("Count");
  o->transform().SetPosition({0.5f, -0.2f, 0});
  auto* label = o->AddComponent<TextMesh>();
  label->text = "3";
  label->characterSize = 0.6f;
  label->anchor = TextAnchor::LowerLeft;
  Ink ink = Render();
  ASSERT_TRUE(ink.any());
  // Right of and above (0.5, -0.2) = pixel (150, 80); a digit is well under an em tall.
  EXPECT_GE(ink.left, 148);
  EXPECT_GE(ink.bottom, 78);
  // A character size of 0.6 at 100 pixels a unit is 60 pixels, so the ink may reach row 140 at
  // most.
  EXPECT_LE(ink.top, 80 + 60);
  EXPECT_GT(ink.top - ink.bottom, 25);

  // Twice the scale, twice the height, still on its anchor.
  o->transform().SetLocalScale({2, 2, 1});
  label->anchor = TextAnchor::MiddleCenter;
  o->transform().SetPosition({0, 0, 0});
  Ink big = Render();
  EXPECT_NEAR(big.top - big.bottom, 2 * (ink.top - ink.bottom), 4);
  EXPECT_NEAR((big.left + big.right) / 2.f, 100.f, 4);
  EXPECT_NEAR((big.bottom + big.top) / 2.f, 100.f, 8);
}

TEST_F(TextMeshTest, RendersAgainOnlyWhenTheTextOrItsShownSizeChanges) {
  auto* label = Create("Count")->AddComponent<TextMesh>();
  label->text = "2";
  Render();
  // A second frame with nothing changed must leave the count at 1.
  Render();
  EXPECT_EQ(label->renderCount(), 1);
  label->color = {1, 0, 0, 0.5f};
  Render();
  EXPECT_EQ(label->renderCount(), 1) << "colour is applied when drawn";
  label->text = "1";
  Render();
  EXPECT_EQ(label->renderCount(), 2);
  label->gameObject().transform().SetLocalScale({0.5f, 0.5f, 1});
  Render();
  EXPECT_EQ(label->renderCount(), 3);
  label->text = "";
  EXPECT_FALSE(Render().any());
}

}  // namespace
}  // namespace mk::test
