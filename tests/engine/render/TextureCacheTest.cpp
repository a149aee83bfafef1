/*
 * Checks how a picture's path becomes a size and a texture. The cache is asked directly through
 * Size, Get and IsMissing, and also indirectly by drawing sprites and reading the frame back. Most
 * cases run on the RenderTest fixture, whose renderer owns the cache; their texture counts rely on
 * the cache holding no textures when a test begins. The remaining tests need no renderer: one
 * compares sizes read from SVG text with SDL_image's, the other asks for sizes while nothing can
 * draw.
 */
#include <SDL_image.h>

#include <set>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/Paths.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace mk::test {
namespace {

// One unusable path and the text its log line must contain. Where the full line isn't spelled out,
// a fragment is enough, because the test also counts lines naming the path.
struct MissingCase {
  const char* name;
  std::string path;
  const char* logged;
};

TEST_F(RenderTest, MissingOrBrokenPictureLogsOnceAndDrawsACheckerInItsPlace) {
  const std::vector<MissingCase> cases = {
      {"missing file", "sprites/not_there.png", "[Render] missing picture sprites/not_there.png"},
      {"not a picture", RenderData("broken.png"), "[Render] missing picture "},
      // Real pictures, but outside the content folder: never read.
      {"absolute path", (SourceDir() / "tests/engine/render/data/quadrants.png").string(),
       "must be relative to the content folder"},
      {"up and out", "../data/quadrants.png", "[Render] missing picture ../data/quadrants.png (the path must not"},
  };
  for (const auto& c : cases) {
    // The counts below are per case, so lines from the previous path must go first.
    logs.Clear();
    SpriteRenderer* sr = AddSprite("missing", c.path, 100.f);  // the placeholder is 100 px: one unit
    SpriteRenderer* twin = AddSprite("twin", c.path, 100.f);    // a second user of the same path
    twin->transform().SetLocalPosition({5, 5, 0});             // off screen
    // Two users over three frames give six chances to log, so a count of one shows the failure is
    // remembered per path.
    Frames(3);
    RgbaImage frame = renderer->ReadFrame();
    EXPECT_EQ(logs.Count(c.logged), 1) << c.name;
    EXPECT_EQ(logs.Count(c.path), 1) << c.name << ": the line names the path";
    EXPECT_TRUE(renderer->textures().IsMissing(c.path)) << c.name;

    // Sample the one-unit square in the middle: only magenta and black, both present.
    std::set<std::tuple<int, int, int>> seen;
    // One unit is 100 px, centred on a 200 px screen, so the square spans 50 to 150; samples from
    // 55 to 146 stay clear of its edges.
    for (int y = 55; y < 150; y += 7)
      for (int x = 55; x < 150; x += 7) {
        glm::u8vec4 p = frame.AtScreen(x, y);
        seen.insert({p.r, p.g, p.b});
      }
    // Comparing whole sets fails on a blended third colour as well as on a square of just one
    // colour.
    EXPECT_EQ(seen, (std::set<std::tuple<int, int, int>>{{255, 0, 255}, {0, 0, 0}})) << c.name;
    EXPECT_TRUE(ColorNear(frame.AtScreen(30, 100), kBlack)) << c.name << ": nothing outside the unit square";
    Bounds b = sr->bounds();
    EXPECT_FLOAT_EQ(b.size.x, 1.f) << c.name;
    EXPECT_FLOAT_EQ(b.size.y, 1.f) << c.name;
    // Both sprites leave at once, so the next case's frame shows only its own placeholder.
    scene().DestroyImmediate(&sr->gameObject());
    scene().DestroyImmediate(&twin->gameObject());
  }
}

// Equal pointers and an unchanged count show that a repeated path gives the same texture instead
// of a second load.
TEST_F(RenderTest, PicturesAreCachedByPathAndResolvedUnderContent) {
  TextureCache& cache = renderer->textures();
  EXPECT_EQ(&TextureCache::Current(), &cache);
  Texture* a = cache.Get(RenderData("quadrants.png"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width(), 40);
  EXPECT_EQ(cache.Get(RenderData("quadrants.png")), a);
  EXPECT_EQ(cache.textureCount(), 1);

  // A bare relative name, without the test data prefix, has to be found in the content folder.
  Texture* relative = cache.Get("white.png");
  ASSERT_NE(relative, nullptr);
  EXPECT_EQ(relative->width(), 8);
  EXPECT_FALSE(cache.IsMissing("white.png"));
  EXPECT_EQ(cache.textureCount(), 2);
}

// Steps of sqrt(2) counted from the natural 20 px would give 160, 226, 320 and 453. Requests for
// 190, 200 and 220 then share one raster, while 400 needs another.
TEST_F(RenderTest, SvgIsRasterisedAtTheSizeItIsShownInSteps) {
  TextureCache& cache = renderer->textures();
  const std::string svg = RenderData("circle.svg");
  EXPECT_EQ(cache.Size(svg), glm::ivec2(20, 20));
  Texture* natural = cache.Get(svg);
  ASSERT_NE(natural, nullptr);
  EXPECT_EQ(natural->width(), 20);
  EXPECT_EQ(cache.Get(svg, {15, 15}), natural) << "shown smaller: the authored raster does";

  Texture* large = cache.Get(svg, {200, 200});
  ASSERT_NE(large, nullptr);
  EXPECT_GE(large->width(), 200);
  // 200 times sqrt(2) is about 283; the bound of 290 leaves a little room for rounding.
  EXPECT_LE(large->width(), 290) << "within one step of sqrt(2) above the shown size";
  EXPECT_EQ(cache.Get(svg, {190, 190}), large) << "nearby sizes share a raster";
  EXPECT_EQ(cache.Get(svg, {220, 220}), large);
  EXPECT_NE(cache.Get(svg, {400, 400}), large);
  // However large the request, the raster's side is capped, which bounds the memory one SVG can
  // take.
  EXPECT_LE(cache.Get(svg, {100000, 100000})->width(), TextureCache::kMaxSvgSide);

  // Drawn at 10x, the sprite picks the large raster by itself, and a tween
  // growing it frame by frame adds only a few rasters.
  SpriteRenderer* sr = AddSprite("circle", svg, 20.f);  // 1 unit = 100 px at scale 1
  // Counted after the direct requests above, so only rasters added by the growing sprite are
  // measured.
  const int before = cache.textureCount();
  // The scale runs from 1 to 3.95, so the sprite grows from 100 to 395 px. That is just under two
  // doublings, or four sqrt(2) steps, where a raster per frame would add up to 60.
  for (int i = 0; i < 60; ++i) {
    sr->transform().SetLocalScale(glm::vec3(1.f + i * 0.05f));
    Frames(1);
  }
  EXPECT_LE(cache.textureCount() - before, 6);
  RgbaImage frame = renderer->ReadFrame();
  EXPECT_TRUE(ColorNear(frame.AtScreen(100, 100), {255, 128, 0, 255}, 4));
}

// Where the cache measures an SVG from its text, it must agree with the size
// SDL_image rasterises it at; anything it cannot read plainly goes to the full parse.
TEST(SvgStatedSize, AgreesWithTheRasteriserOrLeavesItToTheFullParse) {
  // When stated is false, the text measurement must return nothing, not a guess.
  struct Case {
    const char* name;
    std::string text;
    bool stated;  // read from the text, no full parse needed
  };
  // The body closes the outer svg element, so most cases write only an opening tag.
  const std::string body = "<rect x=\"1\" y=\"1\" width=\"5\" height=\"5\" fill=\"#f00\"/></svg>";
  // Fractions are expected to round up, 20.5 by 7.25 becoming 21 by 8, and a repeated width of 10
  // then 12 to count as 12.
  const std::vector<Case> cases = {
      {"whole pixels", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"540\" height=\"960\" viewBox=\"0 0 10 10\">" + body, true},
      {"fractions round up", "<svg width=\"20.5\" height=\"7.25px\">" + body, true},
      {"prolog, single quotes, spaced", "<?xml version=\"1.0\"?>\n<svg\n  width = '30' height='40'>" + body, true},
      {"the last of a repeat", "<svg width=\"10\" height=\"10\" width=\"12\">" + body, true},
      {"viewBox only", "<svg viewBox=\"0 0 33 44\">" + body, false},
      {"millimetres", "<svg width=\"10mm\" height=\"10mm\">" + body, false},
      {"percent", "<svg width=\"100%\" height=\"50\" viewBox=\"0 0 20 20\">" + body, false},
      {"nested svg", "<svg width=\"10\" height=\"10\"><svg width=\"90\" height=\"90\">" + body + "</svg>", false},
      {"commented first", "<!-- <svg width=\"5\" height=\"5\"> --><svg width=\"10\" height=\"10\">" + body, false},
      {"zero width", "<svg width=\"0\" height=\"10\" viewBox=\"0 0 8 8\">" + body, false},
      {"unclosed attribute", "<svg width=\"10\" height=\"10", false},
  };
  for (const auto& c : cases) {
    const std::optional<glm::ivec2> stated = SvgStatedSize(c.text);
    EXPECT_EQ(stated.has_value(), c.stated) << c.name;
    // Without a stated size there is nothing to compare with the rasteriser.
    if (!stated) continue;
    // The stream reads the string's own memory without copying it, so the text must outlive the
    // load.
    SDL_RWops* rw = SDL_RWFromConstMem(c.text.data(), static_cast<int>(c.text.size()));
    SDL_Surface* s = IMG_LoadSVG_RW(rw);
    // IMG_LoadSVG_RW leaves the stream open, so it is closed here, before an assertion can leave
    // the test.
    SDL_RWclose(rw);
    ASSERT_NE(s, nullptr) << c.name;
    EXPECT_EQ(*stated, glm::ivec2(s->w, s->h)) << c.name;
    SDL_FreeSurface(s);
  }
}

// The texture count tells measuring from rasterising: it stays 0 after Size and IsMissing, and
// becomes 1 once a frame has drawn the sprite.
TEST_F(RenderTest, AnSvgIsMeasuredWhenAskedButRasterisedOnlyWhenDrawn) {
  TextureCache& cache = renderer->textures();
  const std::string svg = RenderData("quadrants_large.svg");
  EXPECT_EQ(cache.Size(svg), glm::ivec2(1000, 1000));
  EXPECT_FALSE(cache.IsMissing(svg));
  EXPECT_EQ(cache.textureCount(), 0) << "measured from its text";
  AddSprite("large", svg, 500.f);  // two units: the whole screen
  RgbaImage frame = Render();
  EXPECT_EQ(cache.textureCount(), 1);
  // AtScreen's y grows upwards, so y = 150 lies in the top half of the 200 px screen.
  EXPECT_TRUE(ColorNear(frame.AtScreen(50, 150), kRed, 4)) << "top left";
  EXPECT_TRUE(ColorNear(frame.AtScreen(150, 50), kYellow, 4)) << "bottom right";
}

TEST(TextureCacheWithoutRenderer, AnswersSizesForLogicWithoutDrawing) {
  // A renderer left alive by another test would supply its own cache and make the null texture
  // below fail.
  ASSERT_EQ(Renderer::Current(), nullptr);
  TextureCache& cache = TextureCache::Current();
  EXPECT_EQ(cache.Size(RenderData("quadrants.png")), glm::ivec2(40, 40));
  EXPECT_EQ(cache.Size(RenderData("circle.svg")), glm::ivec2(20, 20));
  EXPECT_EQ(cache.Get(RenderData("quadrants.png")), nullptr);
  Sprite s;
  s.path = RenderData("quadrants.png");
  s.pixelsPerUnit = 80.f;
  // 40 px at 80 px per unit is half a unit, worked out from the size alone with no texture made.
  EXPECT_EQ(s.WorldSize(), glm::vec2(0.5f, 0.5f));
}

}  // namespace
}  // namespace mk::test
