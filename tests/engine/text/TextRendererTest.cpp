#include "engine/text/TextRenderer.h"

#include "engine/text/FontChain.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

#include "TestSupport.h"
#include "engine/text/TextTestSupport.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>

namespace mk {
namespace {

using test::GameChain;

std::uint32_t Pixel(const SDL_Surface& surface, int x, int y) {
  const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + static_cast<std::ptrdiff_t>(y) * surface.pitch;
  return reinterpret_cast<const std::uint32_t*>(row)[x];
}

TEST(TextRenderer, StraightAlphaInTheColourOverTheBox) {
  TextSettings settings;
  settings.fontSize = 40;
  settings.boxSize = {200.f, 60.f};
  const TextLayout layout = TextLayout::Build(GameChain(), "HELLO", settings);
  const RenderedText rendered = TextRenderer::Render(GameChain(), layout, {10, 200, 30, 128});
  const TextSurface& surface = rendered.surface;
  ASSERT_NE(surface, nullptr);
  EXPECT_EQ(rendered.boxOrigin, glm::ivec2(0, 0));  // all ink inside the box
  EXPECT_EQ(surface->format->format, SDL_PIXELFORMAT_ARGB8888);
  EXPECT_EQ(surface->w, 200);
  EXPECT_EQ(surface->h, 60);

  std::uint32_t maxAlpha = 0;
  for (int y = 0; y < surface->h; ++y) {
    for (int x = 0; x < surface->w; ++x) {
      const std::uint32_t p = Pixel(*surface, x, y);
      ASSERT_EQ(p & 0xFFFFFFu, 0x0AC81Eu) << x << "," << y;
      maxAlpha = std::max(maxAlpha, p >> 24);
    }
  }
  EXPECT_EQ(maxAlpha, 128u);  // solid stems at full coverage times the colour's alpha
  EXPECT_EQ(Pixel(*surface, 199, 59) >> 24, 0u);
}

// Ink rows of each run must be where the glyph metrics put them relative to
// the line's baseline, whatever font the run uses. The Vietnamese capitals'
// stacked accents rise above the display font's ascent: SDL_ttf shifts its
// own surface for them, and the result grows above the box to keep them.
TEST(TextRenderer, EveryRunSitsOnTheLineBaseline) {
  FontChain& chain = GameChain();
  TextSettings settings;
  settings.fontSize = 48;
  const TextLayout layout = TextLayout::Build(chain, "TIẾNG 日本語 ЁЙ 한국어 ỆG", settings);
  const RenderedText rendered = TextRenderer::Render(chain, layout, {0, 0, 0, 255});
  const TextSurface& surface = rendered.surface;
  ASSERT_NE(surface, nullptr);
  ASSERT_EQ(layout.lines.size(), 1u);
  EXPECT_GT(rendered.boxOrigin.y, 0);
  EXPECT_EQ(surface->h - rendered.boxOrigin.y, static_cast<int>(layout.boxSize.y));  // nothing hangs below
  ASSERT_GE(layout.runs.size(), 4u);

  for (const GlyphRun& run : layout.runs) {
    TTF_Font* font = chain.Font(run.font, run.fontSize);
    int top = -1000;
    int bottom = 1000;
    for (const char32_t cp : DecodeUtf8All(run.text)) {
      int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
      if (cp != U' ' && TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) {
        top = std::max(top, maxy);
        bottom = std::min(bottom, miny);
      }
    }
    const int baseline = static_cast<int>(run.origin.y) + rendered.boxOrigin.y;
    const int x0 = static_cast<int>(run.origin.x) + rendered.boxOrigin.x + 2;
    const int x1 = static_cast<int>(run.origin.x + run.width) + rendered.boxOrigin.x - 2;
    int inkTop = surface->h;
    int inkBottom = -1;
    for (int y = 0; y < surface->h; ++y) {
      for (int x = x0; x < x1; ++x) {
        if ((Pixel(*surface, x, y) >> 24) != 0) {
          inkTop = std::min(inkTop, y);
          inkBottom = std::max(inkBottom, y + 1);
        }
      }
    }
    EXPECT_NEAR(inkTop, baseline - top, 1) << run.text;
    EXPECT_NEAR(inkBottom, baseline - bottom, 1) << run.text;
  }
}

// Leaves language_names.png in the build folder: the ten language names in
// capitals, one per line and then wrapped together, dark on white, with each
// line's baseline in red, to look at by eye.
TEST(TextRenderer, DrawsTheLanguageNamesPicture) {
  FontChain& chain = GameChain();
  std::string lines;
  std::string paragraph;
  for (const std::string_view name : test::LanguageNames) {
    lines += ToUpper(name) + "\n";
    paragraph += (paragraph.empty() ? "" : " · ") + ToUpper(name);
  }
  TextSettings settings;
  settings.fontSize = 36;
  settings.boxSize = {560.f, 0.f};
  settings.horizontal = HorizontalAlignment::Center;
  const TextLayout layout = TextLayout::Build(chain, lines + "\n" + paragraph, settings);
  const RenderedText rendered = TextRenderer::Render(chain, layout, {30, 20, 90, 255});
  const TextSurface& text = rendered.surface;
  ASSERT_NE(text, nullptr);
  const glm::ivec2 origin = rendered.boxOrigin;

  const TextSurface picture(SDL_CreateRGBSurfaceWithFormat(0, text->w, text->h, 32, SDL_PIXELFORMAT_ARGB8888));
  ASSERT_NE(picture, nullptr);
  SDL_FillRect(picture.get(), nullptr, 0xFFFFFFFFu);
  for (const TextLine& line : layout.lines) {
    if (line.width > 0.f) {
      const SDL_Rect rule{static_cast<int>(line.left) + origin.x, static_cast<int>(line.baseline) + origin.y,
                          static_cast<int>(line.width), 1};
      SDL_FillRect(picture.get(), &rule, 0xFFFF6060u);
    }
  }
  ASSERT_EQ(SDL_BlitSurface(text.get(), nullptr, picture.get(), nullptr), 0);

  const test::TempDir dir;
  const std::filesystem::path path = dir.path / "language_names.png";
  ASSERT_EQ(IMG_SavePNG(picture.get(), path.string().c_str()), 0) << IMG_GetError();
  EXPECT_GT(std::filesystem::file_size(path), 0u);
}

}  // namespace
}  // namespace mk
