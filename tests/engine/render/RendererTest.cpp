/*
 * Draws small scenes and screen passes, reads the frame back and compares single pixels with the
 * expected colours. Most tests use the RenderTest fixture, where one world unit is 100 pixels and
 * the world origin is pixel (100, 100), with y counted upwards from the bottom. They share one
 * rhythm: set up sprites or a pass, call Render, sample the frame, then remove what was added if
 * another frame follows. The windowed test and the picture to look at build their own Engine and
 * Renderer, and the image comparison test needs neither.
 */
#include <SDL.h>

#include <filesystem>
#include <set>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/render/ImageCompare.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderContext.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace mk::test {
namespace {

struct SpriteSetup {
  const char* layer;
  int order;
  bool enabled = true;
};

// The index in expectedTop refers to the sprites list and so also to the tint of that sprite.
struct DrawOrderCase {
  const char* name;
  std::vector<SpriteSetup> sprites;  // in scene order, tinted red, green, blue, yellow
  int expectedTop;
  std::vector<std::string> layers = {};  // empty: the default order
};

// The sprites of a case lie exactly on top of each other, so the colour of the centre pixel tells
// which was drawn last. In the case with its own layer list, Default comes after Front, so order 0
// in Default covers order 10 in Front.
TEST_F(RenderTest, DrawOrderIsLayerThenOrderThenSceneOrder) {
  // The tints and the colours read back are parallel arrays, so a case can have at most four
  // sprites.
  const glm::vec4 tints[] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}};
  const glm::u8vec4 colors[] = {kRed, kGreen, kBlue, kYellow};
  const std::vector<DrawOrderCase> cases = {
      {"same layer and order: the last in the scene", {{"Default", 0}, {"Default", 0}, {"Default", 0}}, 2},
      {"higher order beats scene order", {{"Default", 5}, {"Default", 0}, {"Default", -3}}, 0},
      {"layer beats order", {{"Front", -100}, {"Default", 100}, {"Background", 500}}, 0},
      {"orders compare within a layer only", {{"Character", 2}, {"Tools", 0}, {"Character", 3}}, 1},
      {"a disabled renderer is not drawn", {{"Default", 0}, {"Default", 1}, {"Default", 2, false}}, 1},
      {"the layer list is a setting", {{"Front", 9}, {"Default", 0}, {"Front", 10}}, 1, {"Front", "Default"}},
      {"an unknown layer sorts as Default", {{"Mystery", 1}, {"Default", 0}}, 0},
  };
  for (const auto& c : cases) {
    // The layer list is static, so it is set again for each case. Otherwise the custom list of one
    // case would carry over into the next.
    SortingLayers::Set(c.layers.empty() ? SortingLayers::DefaultOrder() : c.layers);
    std::vector<GameObject*> made;
    for (size_t i = 0; i < c.sprites.size(); ++i) {
      SpriteRenderer* sr = AddSprite("s", RenderData("white.png"), 8.f, tints[i]);
      sr->sortingLayer = c.sprites[i].layer;
      sr->sortingOrder = c.sprites[i].order;
      sr->SetEnabled(c.sprites[i].enabled);
      made.push_back(&sr->gameObject());
    }
    RgbaImage frame = Render();
    ASSERT_TRUE(frame) << c.name;
    EXPECT_TRUE(ColorNear(frame.AtScreen(100, 100), colors[c.expectedTop])) << c.name;
    // Sprites left behind would take part in the next case's sorting.
    for (GameObject* o : made) scene().DestroyImmediate(o);
  }
  // The unknown layer is reported by a single warning and its sprite is still drawn.
  EXPECT_EQ(logs.Count("[Render] unknown sorting layer \"Mystery\""), 1);
}

// The expected colours are listed as seen on the screen, after mirroring and turning, not as they
// lie in the picture.
struct PlacementCase {
  const char* name;
  glm::vec3 position;
  float rotation;
  glm::vec2 pivot;
  bool flipX, flipY;
  glm::ivec2 centre;           // screen pixel at the middle of the drawn picture
  glm::u8vec4 expected[4];     // seen at its top-left, top-right, bottom-left, bottom-right quarter
};

// The four quarters have different colours, so any flip or turn changes what is sampled. With the
// pivot at the bottom-left, the picture grows up and right from pixel (100, 100), which puts its
// middle at (150, 150). A quarter turn counter-clockwise brings the green top-right corner to the
// top-left.
TEST_F(RenderTest, PicturesAreUprightWhereTheirTransformPutsThem) {
  // quadrants.png: red top-left, green top-right, blue bottom-left, yellow bottom-right.
  const std::vector<PlacementCase> cases = {
      {"at the origin", {0, 0, 0}, 0, {0.5f, 0.5f}, false, false, {100, 100}, {kRed, kGreen, kBlue, kYellow}},
      {"moved up and left", {-0.4f, 0.3f, 0}, 0, {0.5f, 0.5f}, false, false, {60, 130}, {kRed, kGreen, kBlue, kYellow}},
      {"pivot at the bottom-left", {0, 0, 0}, 0, {0, 0}, false, false, {150, 150}, {kRed, kGreen, kBlue, kYellow}},
      {"mirrored in x", {0, 0, 0}, 0, {0.5f, 0.5f}, true, false, {100, 100}, {kGreen, kRed, kYellow, kBlue}},
      {"mirrored in y", {0, 0, 0}, 0, {0.5f, 0.5f}, false, true, {100, 100}, {kBlue, kYellow, kRed, kGreen}},
      {"turned a quarter counter-clockwise", {0, 0, 0}, 90, {0.5f, 0.5f}, false, false, {100, 100},
       {kGreen, kYellow, kRed, kBlue}},
  };
  for (const auto& c : cases) {
    SpriteRenderer* sr = AddSprite("q", RenderData("quadrants.png"), 40.f);  // 1 unit = 100 px
    sr->transform().SetLocalPosition(c.position);
    sr->transform().SetLocalRotation(c.rotation);
    sr->sprite.pivot = c.pivot;
    sr->flipX = c.flipX;
    sr->flipY = c.flipY;
    RgbaImage frame = Render();
    // The picture is 100 px wide, so 25 px from its centre along both axes is the middle of a
    // quarter, far from the seams.
    const glm::ivec2 offsets[4] = {{-25, 25}, {25, 25}, {-25, -25}, {25, -25}};
    for (int i = 0; i < 4; ++i) {
      glm::ivec2 p = c.centre + offsets[i];
      EXPECT_TRUE(ColorNear(frame.AtScreen(p.x, p.y), c.expected[i])) << c.name << ", quarter " << i;
    }
    // The edge is 50 px from the centre, so this sample is 10 px beyond it. In the case moved left
    // it falls on column 0, still on the screen.
    EXPECT_TRUE(ColorNear(frame.AtScreen(c.centre.x - 60, c.centre.y), kBlack)) << c.name << ": beyond the left edge";
    scene().DestroyImmediate(&sr->gameObject());
  }
}

// The back sprite covers columns 50 to 150 and the front one 100 to 200. The samples at 75, 125
// and 175 therefore see the back alone, both, and the front alone.
TEST_F(RenderTest, ColourTintsAndAlphaBlendsOverWhatIsBehind) {
  AddSprite("back", RenderData("white.png"), 8.f, {0, 0, 1, 1});
  SpriteRenderer* front = AddSprite("front", RenderData("white.png"), 8.f, {1, 0, 0, 0.5f});
  front->transform().SetLocalPosition({0.5f, 0, 0});
  RgbaImage frame = Render();
  EXPECT_TRUE(ColorNear(frame.AtScreen(75, 100), kBlue));
  // Half of red 255 plus half of blue 255 gives about 128 and 127. The wider tolerance leaves room
  // for rounding in the blend.
  EXPECT_TRUE(ColorNear(frame.AtScreen(125, 100), {128, 0, 127, 255}, 3)) << "half red over blue";
  EXPECT_TRUE(ColorNear(frame.AtScreen(175, 100), {128, 0, 0, 255}, 3)) << "half red over the black background";
  front->color.a = 0.f;
  frame = Render();
  EXPECT_TRUE(ColorNear(frame.AtScreen(125, 100), kBlue)) << "alpha 0 hides the sprite";
}

TEST_F(RenderTest, APictureFarLargerThanTheScreenStillShowsItsOwnPartThere) {
  // A background reaches well past the view on every side; each pixel must
  // still show the part of the picture under it (the software renderer got
  // such triangles wrong, so they are cut to the screen first).
  SpriteRenderer* sr = AddSprite("q", RenderData("quadrants_large.svg"), 100.f);  // 10 x 10 units, 1000 px
  struct Case {
    glm::vec3 position;
    float rotation;
  };
  // Two shifts in opposite directions move the seams off the middle of the screen, and the half
  // turn checks that cutting to the screen keeps the right part of the picture when it is rotated.
  for (const Case& c : {Case{{0.3f, -0.2f, 0}, 0.f}, Case{{-0.4f, 0.35f, 0}, 0.f}, Case{{0.3f, -0.2f, 0}, 180.f}}) {
    sr->transform().SetLocalPosition(c.position);
    sr->transform().SetLocalRotation(c.rotation);
    RgbaImage frame = Render();
    ASSERT_TRUE(frame);
    // The quadrants meet at the sprite's centre: 100 px a unit from the screen's centre.
    const int cx = 100 + static_cast<int>(c.position.x * 100), cy = 100 + static_cast<int>(c.position.y * 100);
    const bool turned = c.rotation != 0.f;
    // A half turn swaps diagonally opposite quadrants, so top-left shows the bottom-right colour.
    const glm::u8vec4 tl = turned ? kYellow : kRed, tr = turned ? kBlue : kGreen;
    const glm::u8vec4 bl = turned ? kGreen : kBlue, br = turned ? kRed : kYellow;
    // The centres are (130, 80) and (60, 135), so the farthest samples lie between 5 and 190. The
    // nearest, 5 px from the seams, would show even a small shift of the picture.
    for (int d : {5, 25, 55}) {  // every sample stays on the 200 px screen
      EXPECT_TRUE(ColorNear(frame.AtScreen(cx - d, cy + d), tl)) << c.rotation << ": " << cx - d << "," << cy + d;
      EXPECT_TRUE(ColorNear(frame.AtScreen(cx + d, cy + d), tr)) << c.rotation << ": " << cx + d << "," << cy + d;
      EXPECT_TRUE(ColorNear(frame.AtScreen(cx - d, cy - d), bl)) << c.rotation << ": " << cx - d << "," << cy - d;
      EXPECT_TRUE(ColorNear(frame.AtScreen(cx + d, cy - d), br)) << c.rotation << ": " << cx + d << "," << cy - d;
    }
  }
}

// No frame is drawn here, so bounds must find the picture's size by itself. Scale (2, 0.5) turns 2
// x 2 units into 4 x 1, and a quarter turn swaps the two.
TEST_F(RenderTest, SpriteBoundsCoverTheTransformedPicture) {
  SpriteRenderer* sr = AddSprite("q", RenderData("quadrants.png"), 20.f);  // 2 x 2 units
  sr->transform().SetLocalPosition({1, -1, 3});
  sr->transform().SetLocalScale({2, 0.5f, 1});
  Bounds b = sr->bounds();
  EXPECT_NEAR(b.center.x, 1.f, 1e-5f);
  EXPECT_NEAR(b.center.y, -1.f, 1e-5f);
  EXPECT_NEAR(b.center.z, 3.f, 1e-5f);
  EXPECT_NEAR(b.size.x, 4.f, 1e-5f);
  EXPECT_NEAR(b.size.y, 1.f, 1e-5f);
  sr->transform().SetLocalRotation(90.f);
  b = sr->bounds();
  EXPECT_NEAR(b.size.x, 1.f, 1e-5f);
  EXPECT_NEAR(b.size.y, 4.f, 1e-5f);
  sr->sprite.rect = glm::vec4(0, 0, 20, 10);  // the top half only: 1 x 0.5 units before scale
  sr->transform().SetLocalRotation(0.f);
  // The rect replaces the whole picture as the basis of the size: 20 x 10 px at 20 px per unit,
  // times the scale (2, 0.5), is 2 x 0.25 units.
  b = sr->bounds();
  EXPECT_NEAR(b.size.x, 2.f, 1e-5f);
  EXPECT_NEAR(b.size.y, 0.25f, 1e-5f);
}

TEST_F(RenderTest, SpriteRectShowsOnlyThatPartOfThePicture) {
  SpriteRenderer* sr = AddSprite("q", RenderData("quadrants.png"), 20.f);
  // The rect's origin is the picture's top-left corner with y counting down, which is why (20, 20)
  // starts the bottom-right quarter.
  sr->sprite.rect = glm::vec4(20, 20, 20, 20);  // the bottom-right quarter, 1 x 1 unit
  RgbaImage frame = Render();
  // Columns 50 to 150 show the rect. If the whole picture were squeezed into that square, this
  // sample would be red, and if it were drawn at full size, the one at column 160 would not be
  // black.
  EXPECT_TRUE(ColorNear(frame.AtScreen(70, 130), kYellow));
  EXPECT_TRUE(ColorNear(frame.AtScreen(130, 70), kYellow));
  EXPECT_TRUE(ColorNear(frame.AtScreen(160, 100), kBlack));
}

// The pass with the higher order number is added first, so a correct result cannot come from the
// order of adding. The two larger rects overlap from 120 to 150, where the later pass must win,
// and the red one shows alone at (160, 160).
TEST_F(RenderTest, ScreenPassesDrawOnTopInScreenPixelsFromTheBottomLeft) {
  AddSprite("world", RenderData("white.png"), 4.f, {0, 0, 1, 1});  // 2 x 2 units: the whole screen
  std::vector<int> order;
  int late = Renderer::AddScreenPass(*engine, [&](RenderContext& ctx) {
    order.push_back(2);
    ctx.renderer.FillRect({100, 100, 50, 50}, {1, 1, 0, 1});
  }, 10);
  int early = Renderer::AddScreenPass(*engine, [&](RenderContext& ctx) {
    order.push_back(1);
    ctx.renderer.FillRect({0, 0, 20, 10}, {0, 1, 0, 1});
    ctx.renderer.FillRect({120, 120, 50, 50}, {1, 0, 0, 1});
  }, 0);
  RgbaImage frame = Render();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_TRUE(ColorNear(frame.AtScreen(5, 5), kGreen)) << "the rect sits at the bottom-left";
  EXPECT_TRUE(ColorNear(frame.AtScreen(5, 15), kBlue));
  EXPECT_TRUE(ColorNear(frame.AtScreen(5, 195), kBlue)) << "not at the top-left";
  EXPECT_TRUE(ColorNear(frame.AtScreen(130, 130), kYellow)) << "the later pass draws over the earlier";
  EXPECT_TRUE(ColorNear(frame.AtScreen(160, 160), kRed));
  // The passes hold references to locals of this test and so must be removed before it ends. The
  // next frame also proves that removed passes are not called.
  Renderer::RemoveScreenPass(*engine, early);
  Renderer::RemoveScreenPass(*engine, late);
  // Clears the record of the first frame, so an entry found afterwards could only come from a
  // removed pass.
  order.clear();
  frame = Render();
  EXPECT_TRUE(order.empty());
  EXPECT_TRUE(ColorNear(frame.AtScreen(5, 5), kBlue));
}

TEST_F(RenderTest, DrawApiTakesTexturedGeometryWithVertexColours) {
  // The texture belongs to the renderer's cache and is only borrowed here.
  Texture* white = renderer->textures().Get(RenderData("white.png"));
  ASSERT_NE(white, nullptr);
  int pass = Renderer::AddScreenPass(*engine, [&](RenderContext& ctx) {
    // A quad whose left edge is red and right edge green: the middle mixes them.
    const Vertex quad[4] = {{{0, 0}, {255, 0, 0, 255}, {0, 1}},
                            {{200, 0}, {0, 255, 0, 255}, {1, 1}},
                            {{200, 50}, {0, 255, 0, 255}, {1, 0}},
                            {{0, 50}, {255, 0, 0, 255}, {0, 0}}};
    // Two triangles share the diagonal from corner 0 to corner 2. The colours must run across it
    // without a visible step.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    ctx.renderer.DrawGeometry(white, quad, indices);
    // The width is spread evenly about the line: 10 px around y = 100 covers 95 to 105, so row 103
    // is blue and row 108 is not.
    ctx.renderer.DrawLine({0, 100}, {200, 100}, 10.f, {0, 0, 1, 1});
  });
  RgbaImage frame = Render();
  Renderer::RemoveScreenPass(*engine, pass);
  // The samples sit a little inside the edges, where the other colour already adds about 3 of 255,
  // hence the tolerance of 8.
  EXPECT_TRUE(ColorNear(frame.AtScreen(2, 25), kRed, 8));
  EXPECT_TRUE(ColorNear(frame.AtScreen(197, 25), kGreen, 8));
  EXPECT_TRUE(ColorNear(frame.AtScreen(100, 25), {128, 128, 0, 255}, 8));
  EXPECT_TRUE(ColorNear(frame.AtScreen(100, 103), kBlue));
  EXPECT_TRUE(ColorNear(frame.AtScreen(100, 108), kBlack));
}

TEST_F(RenderTest, BigPictureOverABigTiltedQuadIsDrawnWhole) {
  // A 880 x 1720 picture shown at half size over a tall output: SDL's software
  // filler used to read far outside the picture here and crash.
  renderer = std::make_unique<Renderer>(RendererOptions{.headless = true, .width = 540, .height = 960});
  ASSERT_TRUE(renderer->ok());
  renderer->Install(*engine);
  RgbaImage picture;
  picture.width = 880;
  picture.height = 1720;
  picture.pixels.assign(size_t(880) * 1720, kBlue);
  // Rows are stored from the top down, so the first 860 of the 1720 rows are the upper half.
  std::fill(picture.pixels.begin(), picture.pixels.begin() + 880 * 860, kRed);  // the top half
  // The test owns this texture and the pass uses it through a raw pointer, so the pass has to be
  // removed before the texture goes out of scope.
  std::unique_ptr<Texture> texture = renderer->CreateTexture(picture);
  ASSERT_NE(texture, nullptr);
  int pass = Renderer::AddScreenPass(*engine, [&](RenderContext& ctx) {
    // Not quite upright, so it goes through the triangle filler rather than a copy.
    const Vertex quad[4] = {{{20, 940}, {255, 255, 255, 255}, {0, 0}},
                            {{517, 940}, {255, 255, 255, 255}, {1, 0}},
                            {{520, 20}, {255, 255, 255, 255}, {1, 1}},
                            {{20, 20}, {255, 255, 255, 255}, {0, 1}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    ctx.renderer.DrawGeometry(texture.get(), quad, indices);
  });
  RgbaImage frame = Render();
  Renderer::RemoveScreenPass(*engine, pass);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(ColorNear(frame.AtScreen(270, 900), kRed));
  // The quad runs from y 940 down to 20, so the colours meet near y = 480. The samples at 500 and
  // 460 lie close on either side of that, one near each side edge, and catch a picture that is
  // shifted or skewed.
  EXPECT_TRUE(ColorNear(frame.AtScreen(40, 500), kRed));
  EXPECT_TRUE(ColorNear(frame.AtScreen(500, 460), kBlue));
  EXPECT_TRUE(ColorNear(frame.AtScreen(270, 40), kBlue));
  EXPECT_TRUE(ColorNear(frame.AtScreen(10, 500), kBlack)) << "nothing outside the quad";
}

TEST_F(RenderTest, HeadlessDrawsOnlyTheFramesAskedForAndReadsTheSceneAsItStands) {
  SpriteRenderer* sr = AddSprite("s", RenderData("white.png"), 8.f, {1, 0, 0, 1});
  // With 0, running frames draws nothing at all, which the count confirms.
  renderer->SetRenderEvery(0);
  Frames(5);
  EXPECT_EQ(renderer->framesRendered(), 0u);
  // Never drawn, or drawn before the last change: reading draws the scene now.
  EXPECT_TRUE(ColorNear(renderer->ReadFrame().AtScreen(100, 100), kRed));
  renderer->SetRenderEvery(3);
  sr->color = {0, 1, 0, 1};
  Frames(6);
  // Six frames at one in three are two drawn ones. The drawing done for ReadFrame above is not
  // part of the count.
  EXPECT_EQ(renderer->framesRendered(), 2u);
  sr->color = {0, 0, 1, 1};
  Frames(1);
  // Whether or not the frame just run was one of those drawn, reading must show the colour set
  // last.
  EXPECT_TRUE(ColorNear(renderer->ReadFrame().AtScreen(100, 100), kBlue));
}

TEST_F(RenderTest, HalfTransparentTrianglesMeetWithoutSeamsAndKeepToTheClip) {
  // Half-transparent white over black: a pixel blended twice (a seam along the shared
  // diagonal) or not at all (a crack) would show; so would one drawn outside the clip.
  int pass = Renderer::AddScreenPass(*engine, [&](RenderContext& ctx) {
    const glm::u8vec4 half{255, 255, 255, 128};
    // A centre point and four corners make four triangles, the last one wrapping round to corner
    // 1. The fractional coordinates keep the edges off the pixel grid, where rules about which
    // triangle owns a pixel matter.
    const Vertex fan[5] = {{{100.3f, 100.6f}, half, {}}, {{10.2f, 10.7f}, half, {}}, {{190.5f, 20.1f}, half, {}},
                           {{180.9f, 190.4f}, half, {}}, {{15.5f, 170.2f}, half, {}}};
    const int indices[12] = {0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
    const ScreenRect clip{0, 0, 150, 200};
    ctx.renderer.SetClipRect(&clip);
    // Without a texture the geometry is filled with its vertex colours alone.
    ctx.renderer.DrawGeometry(nullptr, fan, indices);
    // The clip would otherwise stay in force for later drawing, and it was passed as a pointer to
    // a local of this pass.
    ctx.renderer.SetClipRect(nullptr);
  });
  RgbaImage frame = Render();
  Renderer::RemoveScreenPass(*engine, pass);
  // Collecting the distinct values turns the whole area into one check. White at alpha 128 over
  // black is 128, a pixel blended twice would be about 192 and a missed one 0.
  std::set<int> inside;
  for (int y = 30; y < 160; ++y)
    for (int x = 30; x < 150; ++x) inside.insert(frame.AtScreen(x, y).r);
  EXPECT_EQ(inside, (std::set<int>{128})) << "every pixel blended exactly once";
  // Column 160 lies within the four corners on all these rows, so only the clip at 150 can keep it
  // black.
  for (int y = 30; y < 160; ++y) EXPECT_EQ(frame.AtScreen(160, y).r, 0) << "outside the clip, row " << y;
}

// The sprite is off the centre in both directions, so a file written upside down or mirrored would
// not match the frame.
TEST_F(RenderTest, ScreenshotWritesTheLastFrameAsPng) {
  SpriteRenderer* sr = AddSprite("q", RenderData("quadrants.png"), 40.f);
  sr->transform().SetLocalPosition({0.3f, -0.2f, 0});
  Frames(3);
  const std::string path = (Temp() / "screenshot_test.png").string();
  ASSERT_TRUE(renderer->SaveScreenshot(path));
  // No temporary file may remain next to the picture after a successful save.
  EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

  RgbaImage frame = renderer->ReadFrame();
  RgbaImage loaded = LoadImageFile(path);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded.width, kSize);
  // PNG is lossless, so the comparison allows no difference.
  EXPECT_TRUE(CompareImages(loaded, frame, 0).matches());
  EXPECT_TRUE(ColorNear(frame.AtScreen(130 - 25, 80 + 25), kRed));
  // A folder that does not exist makes the save return false and log the path.
  EXPECT_FALSE(renderer->SaveScreenshot("/nonexistent-folder/x.png"));
  EXPECT_TRUE(logs.Contains("[Render] cannot write /nonexistent-folder/x.png"));
}

// The tolerance is a squared colour distance and is inclusive. Pixel 1 is off by 4 in two
// channels, 16 + 16 = 32, so it passes at 32 and fails at 0, while pixel 6 is off by 100 in blue,
// 10000, and passes only at the last, far larger limit.
TEST(ImageCompareTest, CountsPixelsBeyondTheToleranceAndMarksThemRed) {
  RgbaImage reference{4, 2, std::vector<glm::u8vec4>(8, glm::u8vec4(100, 100, 100, 255))};
  RgbaImage actual = reference;
  actual.pixels[1] = {104, 96, 100, 255};  // squared distance 32
  actual.pixels[6] = {100, 100, 200, 0};   // far off in blue; alpha is not compared
  ImageDiff exact = CompareImages(actual, reference, 0);
  EXPECT_EQ(exact.differing, 2);
  EXPECT_EQ(exact.diff.pixels[1], glm::u8vec4(255, 0, 0, 255));
  EXPECT_EQ(exact.diff.pixels[0].r, exact.diff.pixels[0].g) << "matching pixels are grey";
  EXPECT_EQ(CompareImages(actual, reference, 32).differing, 1);
  EXPECT_EQ(CompareImages(actual, reference, 3 * 100 * 100).differing, 0);
  // Both images hold eight pixels but differ in shape. The count is then -1, which cannot be
  // mistaken for zero differences, and matches is false.
  RgbaImage other{2, 4, reference.pixels};
  EXPECT_EQ(CompareImages(actual, other, 0).differing, -1);
  EXPECT_FALSE(CompareImages(actual, other, 0).matches());
}

TEST(WindowedRenderer, DrawsIntoAWindowReadsItBackAndFollowsResizes) {
  // The dummy driver can make windows too, so the windowed path runs without a display.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  // Declared before the renderer that is installed on it, so it is destroyed after the renderer.
  Engine engine;
  Renderer renderer(RendererOptions{.headless = false, .width = 90, .height = 160, .title = "test"});
  ASSERT_TRUE(renderer.ok());
  ASSERT_NE(renderer.window(), nullptr);
  renderer.Install(engine);
  // After installing, Screen reports the size of the window, which the camera needs for its
  // aspect.
  EXPECT_EQ(Screen::width(), 90);
  EXPECT_EQ(Screen::height(), 160);
  // This camera has no tag and is still used, as the only one in the scene. With no sprites, its
  // background colour fills the frame.
  GameObject* cam = engine.scene().CreateObject("Main Camera");
  cam->transform().SetLocalPosition({0, 0, -10});
  cam->AddComponent<Camera>()->backgroundColor = {0, 1, 0, 1};
  engine.RunFrames(2);
  EXPECT_EQ(renderer.framesRendered(), 2u);
  RgbaImage frame = renderer.ReadFrame();
  ASSERT_TRUE(frame);
  EXPECT_TRUE(ColorNear(frame.AtScreen(45, 80), kGreen)) << "a presented frame is drawn again to be read";

  SDL_SetWindowSize(renderer.window(), 120, 200);
  // Makes the renderer take up the window's new size and pass it on to Screen without a frame
  // being run.
  renderer.RefreshOutputSize();
  EXPECT_EQ(renderer.outputSize(), glm::ivec2(120, 200));
  EXPECT_EQ(Screen::height(), 200);
  // Here the output has as many pixels as the window has points. On a high-density display the
  // ratio would be larger.
  EXPECT_FLOAT_EQ(renderer.pixelsPerPoint(), 1.f);
}

// Leaves render_check.png in the build folder: a picture to look at by eye.
// Background quadrants filling the screen, an SVG circle drawn large on
// top, a missing picture's checker, and a zigzag line in front of all.
TEST(RenderCheck, WritesAPictureToLookAt) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  Engine engine;
  Renderer renderer(RendererOptions{.headless = true, .width = 270, .height = 480});
  ASSERT_TRUE(renderer.ok());
  renderer.Install(engine);
  Scene& scene = engine.scene();
  GameObject* camObject = scene.CreateObject("Main Camera");
  camObject->SetTag("MainCamera");
  camObject->transform().SetLocalPosition({0, 0, -10});
  camObject->AddComponent<Camera>()->orthographicSize = 5.f;  // 48 px per unit

  // Shortens the setup of the sprites below. The returned pointer lets the caller change what the
  // parameters do not cover, such as rotation or tint.
  auto sprite = [&](const char* name, const std::string& path, float ppu, glm::vec3 pos, const char* layer, int order) {
    GameObject* o = scene.CreateObject(name);
    o->transform().SetLocalPosition(pos);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite.path = path;
    sr->sprite.pixelsPerUnit = ppu;
    sr->sortingLayer = layer;
    sr->sortingOrder = order;
    return sr;
  };
  // Created front to back, so only sorting puts them in their places.
  GameObject* lineObject = scene.CreateObject("Line");
  auto* line = lineObject->AddComponent<LineRenderer>();
  line->sortingLayer = "Front";
  line->width = 0.25f;
  line->color = {1, 1, 1, 0.85f};
  line->SetPositionCount(5);
  const glm::vec3 zigzag[5] = {{-2.5f, -3.5f, 0}, {-1.25f, -2, 0}, {0, -3.5f, 0}, {1.25f, -2, 0}, {2.5f, -3.5f, 0}};
  for (int i = 0; i < 5; ++i) line->SetPosition(i, zigzag[i]);
  sprite("Circle", RenderData("circle.svg"), 4.f, {0, 1.5f, 0}, "Character", 0);  // 5 x 5 units: 240 px from 20
  // A path without a file must not stop the frame from being drawn.
  sprite("Missing", "sprites/does_not_exist.png", 100.f, {-1.8f, 3.6f, 0}, "Character", 1);
  SpriteRenderer* small = sprite("Small quadrants", RenderData("quadrants.png"), 40.f, {1.8f, 3.6f, 0}, "Tools", 0);
  small->transform().SetLocalRotation(20.f);
  // At 4 px per unit the picture is 10 x 10 units, or 480 x 480 px, enough to fill the 270 x 480
  // screen.
  SpriteRenderer* bg = sprite("Background", RenderData("quadrants.png"), 4.f, {0, 0, 0}, "Background", 0);
  bg->color = {1, 1, 1, 0.6f};

  engine.RunFrames(2);
  const TempDir dir;
  const std::string path = dir.File("render_check.png");
  ASSERT_TRUE(renderer.SaveScreenshot(path));
  RgbaImage frame = renderer.ReadFrame();
  // The circle's centre (0, 1.5) is at (135, 240 + 72) and orange.
  EXPECT_TRUE(ColorNear(frame.AtScreen(135, 312), {255, 128, 0, 255}, 4));
  // The zigzag's first corner (-1.25, -2) at (75, 144) is white over the dimmed blue.
  EXPECT_GT(frame.AtScreen(75, 142).r, 200);
}

}  // namespace
}  // namespace mk::test
