#include <set>
#include <vector>

#include "RenderTestSupport.h"
#include "engine/Paths.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace mk::test {
namespace {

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
    logs.Clear();
    SpriteRenderer* sr = AddSprite("missing", c.path, 100.f);  // the placeholder is 100 px: one unit
    SpriteRenderer* twin = AddSprite("twin", c.path, 100.f);    // a second user of the same path
    twin->transform().SetLocalPosition({5, 5, 0});             // off screen
    Frames(3);
    RgbaImage frame = renderer->ReadFrame();
    EXPECT_EQ(logs.Count(c.logged), 1) << c.name;
    EXPECT_EQ(logs.Count(c.path), 1) << c.name << ": the line names the path";
    EXPECT_TRUE(renderer->textures().IsMissing(c.path)) << c.name;

    // Sample the one-unit square in the middle: only magenta and black, both present.
    std::set<std::tuple<int, int, int>> seen;
    for (int y = 55; y < 150; y += 7)
      for (int x = 55; x < 150; x += 7) {
        glm::u8vec4 p = frame.AtScreen(x, y);
        seen.insert({p.r, p.g, p.b});
      }
    EXPECT_EQ(seen, (std::set<std::tuple<int, int, int>>{{255, 0, 255}, {0, 0, 0}})) << c.name;
    EXPECT_TRUE(ColorNear(frame.AtScreen(30, 100), kBlack)) << c.name << ": nothing outside the unit square";
    Bounds b = sr->bounds();
    EXPECT_FLOAT_EQ(b.size.x, 1.f) << c.name;
    EXPECT_FLOAT_EQ(b.size.y, 1.f) << c.name;
    scene().DestroyImmediate(&sr->gameObject());
    scene().DestroyImmediate(&twin->gameObject());
  }
}

TEST_F(RenderTest, PicturesAreCachedByPathAndResolvedUnderContent) {
  TextureCache& cache = renderer->textures();
  EXPECT_EQ(&TextureCache::Current(), &cache);
  Texture* a = cache.Get(RenderData("quadrants.png"));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->width(), 40);
  EXPECT_EQ(cache.Get(RenderData("quadrants.png")), a);
  EXPECT_EQ(cache.textureCount(), 1);

  Texture* relative = cache.Get("white.png");
  ASSERT_NE(relative, nullptr);
  EXPECT_EQ(relative->width(), 8);
  EXPECT_FALSE(cache.IsMissing("white.png"));
  EXPECT_EQ(cache.textureCount(), 2);
}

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
  EXPECT_LE(large->width(), 290) << "within one step of sqrt(2) above the shown size";
  EXPECT_EQ(cache.Get(svg, {190, 190}), large) << "nearby sizes share a raster";
  EXPECT_EQ(cache.Get(svg, {220, 220}), large);
  EXPECT_NE(cache.Get(svg, {400, 400}), large);
  EXPECT_LE(cache.Get(svg, {100000, 100000})->width(), TextureCache::kMaxSvgSide);

  // Drawn at 10x, the sprite picks the large raster by itself, and a tween
  // growing it frame by frame adds only a few rasters.
  SpriteRenderer* sr = AddSprite("circle", svg, 20.f);  // 1 unit = 100 px at scale 1
  const int before = cache.textureCount();
  for (int i = 0; i < 60; ++i) {
    sr->transform().SetLocalScale(glm::vec3(1.f + i * 0.05f));
    Frames(1);
  }
  EXPECT_LE(cache.textureCount() - before, 6);
  RgbaImage frame = renderer->ReadFrame();
  EXPECT_TRUE(ColorNear(frame.AtScreen(100, 100), {255, 128, 0, 255}, 4));
}

TEST(TextureCacheWithoutRenderer, AnswersSizesForLogicWithoutDrawing) {
  ASSERT_EQ(Renderer::Current(), nullptr);
  TextureCache& cache = TextureCache::Current();
  EXPECT_EQ(cache.Size(RenderData("quadrants.png")), glm::ivec2(40, 40));
  EXPECT_EQ(cache.Size(RenderData("circle.svg")), glm::ivec2(20, 20));
  EXPECT_EQ(cache.Get(RenderData("quadrants.png")), nullptr);
  Sprite s;
  s.path = RenderData("quadrants.png");
  s.pixelsPerUnit = 80.f;
  EXPECT_EQ(s.WorldSize(), glm::vec2(0.5f, 0.5f));
}

}  // namespace
}  // namespace mk::test
