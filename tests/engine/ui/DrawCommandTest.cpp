/*
 * Builds small canvases in code, asks the canvas for its draw commands and checks them against
 * positions and texture coordinates worked out by hand. A build turns the visible graphics into
 * commands in hierarchy order. Corners are screen pixels with y upwards, index 0 at the bottom
 * left, 1 at the top left and 2 at the top right, while v runs downwards. The label tests also
 * watch renderCount(), which shows whether a build reused the text picture or made a new one.
 */
#include <filesystem>
#include <new>

#include "UiTestSupport.h"
#include "engine/Paths.h"
#include "engine/render/DrawTypes.h"
#include "engine/render/Renderer.h"
#include "engine/text/FontChain.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"

namespace mk::test {
namespace {

// The test's own folder is a content folder too, holding one 40 x 20
// picture for sprite sizes.
class UiDrawTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The picture is saved into the same folder that is registered here, so its bare file name
    // works as a sprite path in the tests below.
    UseContentFolder(Temp());
    RgbaImage img{40, 20, std::vector<glm::u8vec4>(40 * 20, glm::u8vec4(255))};
    ASSERT_TRUE(Renderer::SavePng(img, (Temp() / kPicture40x20).string()));
  }
  static constexpr const char* kPicture40x20 = "ui_sprite_40x20.png";
};

// Sources of the commands, in order.
std::vector<const Graphic*> Sources(const std::vector<UiDrawCommand>& commands) {
  // Keeping just the pointers lets one vector comparison check which graphics drew, how many
  // commands each gave and in what order.
  std::vector<const Graphic*> out;
  for (auto& c : commands) out.push_back(c.source);
  return out;
}

// The expected order is depth first: A, then B inside Inner, then C beside Panel. Alphas multiply
// down the tree: A gets 0.8 * 0.5 = 0.4, and B, opaque itself, gets 0.5 * 0.5 = 0.25.
TEST_F(UiDrawTest, QuadsComeInHierarchyOrderWithGroupAlpha) {
  RectTransform* panel = MakeStretch("Panel", nullptr);
  panel->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* a = AddImage(MakeRect("A", &panel->transform(), {0, 0}, {100, 100}), {1, 0, 0, 0.8f});
  RectTransform* inner = MakeRect("Inner", &panel->transform(), {0, 0}, {100, 100});
  inner->gameObject().AddComponent<CanvasGroup>()->alpha = 0.5f;
  Image* b = AddImage(MakeRect("B", &inner->transform(), {0, 0}, {50, 50}));
  Image* hidden = AddImage(MakeRect("Hidden", &panel->transform(), {0, 0}, {50, 50}));
  hidden->gameObject().SetActive(false);
  Image* c = AddImage(MakeRect("C", nullptr, {0, 0}, {10, 10}));
  RectTransform* faded = MakeRect("Faded", nullptr, {0, 0}, {10, 10});
  faded->gameObject().AddComponent<CanvasGroup>()->alpha = 0.f;
  AddImage(faded);

  const auto& commands = canvas->BuildDrawCommands();
  EXPECT_EQ(Sources(commands), (std::vector<const Graphic*>{a, b, c})) << "inactive and fully faded parts draw nothing";
  ASSERT_EQ(commands.size(), 3u);
  EXPECT_FLOAT_EQ(commands[0].color.a, 0.4f);
  EXPECT_FLOAT_EQ(commands[1].color.a, 0.25f) << "nested groups multiply";
  EXPECT_EQ(commands[0].kind, UiDrawKind::Solid) << "an image without a sprite is a plain rectangle";
}

// The box's centre is (100, 50) from the canvas centre and its half size is also (100, 50), so its
// bottom-left corner falls exactly on the middle of the screen.
TEST_F(UiDrawTest, CornersAreScreenPixelsOnEveryScreen) {
  Image* img = AddImage(MakeRect("Box", nullptr, {100, 50}, {200, 100}));
  scaler->matchWidthOrHeight = 1.f;
  struct Case {
    int w, h;
    glm::vec2 bottomLeft, topRight;
  };
  // Matching is set to height, so on the 2048-high screen one unit is 2048 / 1920 = 1.067 pixels
  // and the 200 x 100 box spans about 213 x 107 pixels.
  const float s = 2048.f / 1920.f;
  for (Case c :
       {Case{1080, 1920, {540, 960}, {740, 1060}}, Case{1536, 2048, {768, 1024}, {768 + 200 * s, 1024 + 100 * s}}}) {
    Screen::SetSize(c.w, c.h);
    const auto& commands = canvas->BuildDrawCommands();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].source, img);
    EXPECT_TRUE(Near(commands[0].corners[0], c.bottomLeft, 0.01f)) << c.w;
    EXPECT_TRUE(Near(commands[0].corners[2], c.topRight, 0.01f)) << c.w;
    EXPECT_TRUE(Near(commands[0].uv[0], {0, 1})) << "v = 0 is the picture's top row";
    EXPECT_TRUE(Near(commands[0].uv[2], {1, 0}));
  }
}

// The view covers x 440..640 and y 860..1060 on the screen. Half spans x 540..740, so it is cut at
// 640 and u stops at (640 - 540) / 200 = 0.5; Outside starts at 740 and leaves nothing.
TEST_F(UiDrawTest, AMaskCutsQuadsAndTouches) {
  RectTransform* view = MakeRect("View", nullptr, {0, 0}, {200, 200});
  view->gameObject().AddComponent<RectMask2D>();
  Image* half = AddImage(MakeRect("Half", &view->transform(), {100, 0}, {200, 200}));
  AddImage(MakeRect("Outside", &view->transform(), {300, 0}, {200, 200}));
  Image* turned = AddImage(MakeRect("Turned", &view->transform(), {0, 0}, {50, 50}));
  turned->transform().SetLocalRotation(45.f);

  const auto& commands = canvas->BuildDrawCommands();
  ASSERT_EQ(Sources(commands), (std::vector<const Graphic*>{half, turned})) << "a quad wholly outside is dropped";
  const UiDrawCommand& cut = commands[0];
  EXPECT_FALSE(cut.clipped) << "axis-aligned quads are cut here";
  EXPECT_TRUE(Near(cut.corners[0], {540, 860}));
  EXPECT_TRUE(Near(cut.corners[2], {640, 1060}));
  EXPECT_TRUE(Near(cut.uv[0], {0, 1}));
  EXPECT_TRUE(Near(cut.uv[2], {0.5f, 0}));
  // Turned reaches about 35 units from its centre and lies wholly inside the mask, yet it carries
  // the clip: the choice goes by rotation, not by overlap.
  const UiDrawCommand& rotated = commands[1];
  EXPECT_TRUE(rotated.clipped) << "a rotated quad keeps the mask for a scissor";
  EXPECT_EQ(rotated.clip, (Rect{440, 860, 200, 200}));

  // (50, 80) is inside Half and the view but clear of Turned, whose points keep |x| + |y| within
  // 35.4. (150, 0) is inside Half, which reaches x = 200, but past the view's edge at 100.
  EXPECT_EQ(canvas->Raycast(Screen({50, 80})), half);
  EXPECT_EQ(canvas->Raycast(Screen({150, 0})), nullptr) << "the masked-off part takes no touches";
}

TEST_F(UiDrawTest, SlicedImagesKeepTheirBorders) {
  Image* img = AddImage(MakeRect("Panel", nullptr, {0, 0}, {200, 100}));
  img->sprite.path = kPicture40x20;
  img->type = ImageType::Sliced;
  // The border is in picture pixels: 10 of 40 gives u = 0.25, and 5 of 20 gives a v step of 0.25,
  // so the bottom corner's v runs from 1 to 0.75.
  img->border = {10, 5, 10, 5};
  const auto& commands = canvas->BuildDrawCommands();
  ASSERT_EQ(commands.size(), 9u);
  EXPECT_EQ(commands[0].kind, UiDrawKind::Image);
  // The bottom-left corner piece: 10 x 5 units showing the picture's bottom-left 10 x 5 pixels.
  EXPECT_TRUE(Near(commands[0].corners[0], {440, 910}));
  EXPECT_TRUE(Near(commands[0].corners[2], {450, 915}));
  EXPECT_TRUE(Near(commands[0].uv[0], {0, 1}));
  EXPECT_TRUE(Near(commands[0].uv[2], {0.25f, 0.75f}));
  // The stretched centre.
  EXPECT_TRUE(Near(commands[4].corners[0], {450, 915}));
  // The box spans x 440..640 and y 910..1010; taking off 10 at the sides and 5 above and below
  // leaves 450..630 by 915..1005.
  EXPECT_TRUE(Near(commands[4].corners[2], {630, 1005}));
  EXPECT_TRUE(Near(commands[4].uv[0], {0.25f, 0.75f}));
  EXPECT_TRUE(Near(commands[4].uv[2], {0.75f, 0.25f}));
}

TEST_F(UiDrawTest, NativeSizeAndAspectComeFromThePicture) {
  Image* img = AddImage(MakeRect("Thumb", nullptr, {0, 0}, {200, 200}));
  img->sprite.path = kPicture40x20;
  img->preserveAspect = true;
  const auto& commands = canvas->BuildDrawCommands();
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_TRUE(Near(commands[0].corners[0], {440, 910})) << "2:1 fitted into a square, centred by the pivot";
  EXPECT_TRUE(Near(commands[0].corners[2], {640, 1010}));

  RectTransform& rt = img->rectTransform();
  // The anchors are stretched first so that SetNativeSize has to bring them together. Left apart,
  // the size would still move with the parent's.
  rt.anchorMin = {0, 0};
  rt.anchorMax = {1, 1};
  img->SetNativeSize();
  EXPECT_EQ(rt.anchorMax, rt.anchorMin);
  EXPECT_TRUE(Near(rt.rect().size(), {40, 20}));
}

TEST_F(UiDrawTest, LabelsRenderOnceUntilTheirTextOrScaleChanges) {
  RectTransform* rt = MakeRect("Label", nullptr, {0, 0}, {400, 100});
  auto* label = rt->gameObject().AddComponent<Text>();
  label->text = "Level 12";
  label->fontSize = 40;

  // Kept by value, so the first build's textId is still there to compare after later builds.
  auto first = canvas->BuildDrawCommands();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].kind, UiDrawKind::Text);
  ASSERT_NE(first[0].textSurface, nullptr);
  // The picture covers the box, its top-left at the box's (upper-left aligned text).
  EXPECT_LE(first[0].corners[1].x, 340.f + 0.01f);
  EXPECT_GE(first[0].corners[1].y, 1010.f - 0.01f);
  EXPECT_GE(first[0].corners[2].x - first[0].corners[1].x, 400.f - 0.01f);

  label->color = {1, 0, 0, 0.5f};
  auto recoloured = canvas->BuildDrawCommands();
  EXPECT_EQ(label->renderCount(), 1) << "colour is applied when drawing";
  EXPECT_EQ(recoloured[0].textId, first[0].textId);
  EXPECT_EQ(recoloured[0].color, glm::vec4(1, 0, 0, 0.5f));

  // The text is part of what identifies a picture: one changed digit gives a new render and a new
  // textId, where the colour change above gave neither.
  label->text = "Level 13";
  auto retexted = canvas->BuildDrawCommands();
  EXPECT_EQ(label->renderCount(), 2);
  EXPECT_NE(retexted[0].textId, first[0].textId);

  // A bigger screen renders at its own resolution rather than stretching the old picture.
  Screen::SetSize(2160, 3840);
  canvas->BuildDrawCommands();
  EXPECT_EQ(label->renderCount(), 3);

  // The text changes together with the alpha. With the old text the count would stay at 3 even if
  // invisible labels were rendered.
  label->color.a = 0.f;
  label->text = "Level 14";
  EXPECT_TRUE(canvas->BuildDrawCommands().empty());
  EXPECT_EQ(label->renderCount(), 3) << "an invisible label is not rendered";
}

// Both chains are built in the same bytes, so a label that recognised its chain by address alone
// would take the second for the first and go on showing the old font's picture.
TEST_F(UiDrawTest, ALabelRendersAgainWithANewFontChainMadeWhereTheOldOneWas) {
  auto* label = MakeRect("Label", nullptr, {0, 0}, {400, 100})->gameObject().AddComponent<Text>();
  label->text = "Level 12";
  // The buffer must outlive each chain placed in it, and it needs FontChain's alignment because
  // placement new does not align anything itself.
  alignas(FontChain) unsigned char storage[sizeof(FontChain)];
  auto install = [&](const char* font) {
    auto* chain = new (storage) FontChain({Paths::Content(std::string("fonts/") + font)});
    // The deleter runs the destructor and frees nothing, since the memory belongs to the local
    // array.
    Text::SetFontChain(std::shared_ptr<FontChain>(chain, [](FontChain* c) { c->~FontChain(); }));
    return chain;
  };
  FontChain* first = install("DejaVuSans-Bold.ttf");
  canvas->BuildDrawCommands();
  EXPECT_EQ(label->renderCount(), 1);
  Text::SetFontChain(nullptr);  // the first chain is freed here
  FontChain* second = install("Comfortaa-Bold.ttf");
  // With different addresses the test would prove nothing, so it stops here if they differ.
  ASSERT_EQ(second, first);
  canvas->BuildDrawCommands();
  EXPECT_EQ(label->renderCount(), 2) << "a picture of the freed chain's fonts is not reused";
  // The shared chain lives in this function's stack memory, so it has to go before the buffer
  // does.
  Text::SetFontChain(nullptr);
}

TEST_F(UiDrawTest, BestFitShrinksTextIntoItsBox) {
  RectTransform* rt = MakeRect("Label", nullptr, {0, 0}, {200, 60});
  auto* label = rt->gameObject().AddComponent<Text>();
  label->text = "A rather long caption for a small box";
  label->resizeTextForBestFit = true;
  label->resizeTextMinSize = 8;
  label->resizeTextMaxSize = 60;
  canvas->BuildDrawCommands();
  // The caption cannot fit a 200 x 60 box at size 60, so the result must be strictly below the
  // maximum; 8 is the floor and may be reached.
  EXPECT_LT(label->renderedFontSize(), 60.f);
  EXPECT_GE(label->renderedFontSize(), 8.f);
}

}  // namespace
}  // namespace mk::test
