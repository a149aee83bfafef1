/*
 * Joins the UI to the real renderer and input and checks both directions: canvases reach the
 * frame's pixels, and injected pointer events reach buttons. The fixture installs the renderer,
 * the input and the bridge on the engine, and a test then builds its UI, runs a frame and reads
 * back pixels or clicks. Positions are given in canvas units but checked in window pixels, four
 * units to one.
 */
#include <cstdlib>
#include <memory>
#include <new>

#include "UiTestSupport.h"
#include "engine/input/Input.h"
#include "engine/render/DrawTypes.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBridge.h"

namespace mk::test {
namespace {

// A headless 270 x 480 window: the 1080 x 1920 reference canvas at a quarter scale.
class UiBridgeTest : public UiTest {
 protected:
  // The base goes first because it makes the engine and a 1080 x 1920 screen with its canvas. The
  // smaller window comes after, which gives the scale of 270 / 1080 = 0.25 the tests count on.
  void SetUp() override {
    UiTest::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    renderer = std::make_unique<Renderer>(RendererOptions{.headless = true, .width = 270, .height = 480});
    ASSERT_TRUE(renderer->ok());
    renderer->Install(*engine);
    input = std::make_unique<Input>();
    input->Install(*engine);
    InstallUiBridge();
  }
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<Input> input;
};

TEST_F(UiBridgeTest, CanvasesAreDrawnOverTheWorld) {
  ASSERT_FLOAT_EQ(canvas->scaleFactor(), 0.25f);
  AddImage(MakeStretch("Backdrop", nullptr), {1, 0, 0, 1});
  AddImage(MakeRect("Box", nullptr, {0, 0}, {400, 400}), {0, 1, 0, 1});
  auto* label = MakeRect("Label", nullptr, {0, 600}, {1000, 240})->gameObject().AddComponent<Text>();
  label->text = "HELLO";
  label->fontSize = 160;
  label->color = {1, 1, 1, 1};
  label->alignment = TextAnchor::MiddleCenter;

  Frames(1);
  RgbaImage frame = renderer->ReadFrame();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame.AtScreen(135, 240), (glm::u8vec4{0, 255, 0, 255})) << "the box, 100 pixels wide in the middle";
  // 400 units are 100 pixels, so the box ends 50 above the middle and 55 is just clear of it.
  EXPECT_EQ(frame.AtScreen(135, 240 + 55), (glm::u8vec4{255, 0, 0, 255})) << "just above it, the backdrop";
  EXPECT_EQ(frame.AtScreen(3, 3), (glm::u8vec4{255, 0, 0, 255}));
  // The label's box: 250 x 60 pixels centred 150 pixels above the middle.
  int inked = 0;
  // Green is counted because the red backdrop has none, so only the white letters add to the sum.
  for (int y = 360; y < 420; ++y)
    for (int x = 10; x < 260; ++x) inked += frame.AtScreen(x, y).g > 200;
  EXPECT_GT(inked, 100) << "white letters on the red backdrop";
  Renderer::SavePng(frame, (Temp() / "ui_check.png").string());
}

TEST_F(UiBridgeTest, ARendererMadeWhereTheLastOneWasDrawsTheLabelsAgain) {
  AddImage(MakeStretch("Backdrop", nullptr), {0, 0, 0, 1});
  auto* label = MakeRect("Label", nullptr, {0, 0}, {1000, 240})->gameObject().AddComponent<Text>();
  label->text = "HELLO";
  label->fontSize = 160;
  label->color = {1, 1, 1, 1};
  auto inked = [](const RgbaImage& frame) {
    int n = 0;
    for (int y = 200; y < 280; ++y)
      for (int x = 10; x < 260; ++x) n += frame.AtScreen(x, y).g > 200;
    return n;
  };
  const RendererOptions options{.headless = true, .width = 270, .height = 480};
  // The fixture's own renderer goes first, so that one renderer at a time is installed.
  renderer.reset();
  // Both renderers are built in this buffer to give them the same address, which a cache keyed by
  // the address alone could not tell apart. The buffer does not destroy what is built in it, hence
  // the explicit destructor calls.
  alignas(Renderer) unsigned char storage[sizeof(Renderer)];
  auto* first = new (storage) Renderer(options);
  first->Install(*engine);
  Frames(1);
  EXPECT_GT(inked(first->ReadFrame()), 100);
  first->~Renderer();
  auto* second = new (storage) Renderer(options);
  // With different addresses the rest would prove nothing.
  ASSERT_EQ(second, first);
  second->Install(*engine);
  Frames(1);
  EXPECT_GT(inked(second->ReadFrame()), 100) << "the label's texture of the freed renderer is not reused";
  second->~Renderer();
}

TEST_F(UiBridgeTest, PointerInputReachesButtonsAndPassesElsewhereToTheWorld) {
  AddImage(MakeStretch("Backdrop", nullptr), {0, 0, 0, 1})->raycastTarget = false;
  MakeButton("Play", nullptr, {0, -600}, {400, 200});
  // The button is centred 600 units, so 150 pixels, below the middle and spans x 85 to 185; x 20
  // is beside it.
  const glm::vec2 onPlay(135, 240 - 150), beside(20, 240 - 150);

  // Both events are queued before one frame runs, and a press and release within a frame must
  // still make one click.
  Input::InjectPointer(PointerPhase::Down, onPlay);
  Input::InjectPointer(PointerPhase::Up, onPlay);
  Frames(1);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Play"}));
  EXPECT_TRUE(Input::Raycast(onPlay).ui);
  EXPECT_FALSE(Input::Raycast(beside).ui) << "a picture that takes no touches leaves the world below reachable";

  Input::InjectPointer(PointerPhase::Down, beside);
  Frames(1);
  EXPECT_FALSE(UiPointer::isPressed());
  Input::InjectPointer(PointerPhase::Up, beside);
  Frames(1);
  EXPECT_EQ(clicks.size(), 1u);
}

}  // namespace
}  // namespace mk::test
