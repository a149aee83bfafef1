// The headless triangle filler draws runs of pixels several at a time; a run
// must come out as each of its pixels drawn alone would, whatever its alpha,
// tint, length or slant, and upright pictures must read the texels a turned
// drawing of the same picture reads.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/SoftFiller.h"

namespace mk {
namespace {

// Every alpha from 0 to 255 over varied colours, one texel each.
std::vector<uint32_t> AlphaRamp() {
  std::vector<uint32_t> texels(256);
  for (uint32_t a = 0; a < 256; ++a) texels[a] = (a << 24) | ((a * 7 + 13) % 256 << 16) | ((255 - a) << 8) | (a * 3) % 256;
  return texels;
}

std::vector<uint32_t> Background(int width, int height) {
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = (static_cast<uint32_t>(i * 37 % 256) << 24) | static_cast<uint32_t>(i * 2654435761u & 0xFFFFFF);
  return pixels;
}

void Quad(const FillTarget& target, const FillPicture* picture, float x0, float y0, float x1, float y1, float u0,
          float u1, SDL_Color color) {
  const SDL_Vertex v[4] = {{{x0, y0}, color, {u0, 0.f}},
                           {{x1, y0}, color, {u1, 0.f}},
                           {{x1, y1}, color, {u1, 1.f}},
                           {{x0, y1}, color, {u0, 1.f}}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  FillTriangles(target, picture, v, indices);
}

TEST(SoftFiller, ARunBlendsEachPixelAsThatPixelDrawnAlone) {
  const std::vector<uint32_t> ramp = AlphaRamp();
  const FillPicture picture{ramp.data(), 256, 1};
  struct Case {
    const char* what;
    bool textured;
    SDL_Color color;
  };
  const Case cases[] = {
      {"a picture as it is", true, {255, 255, 255, 255}},
      {"a tinted, faded picture", true, {94, 53, 200, 160}},
      {"a translucent colour", false, {240, 98, 146, 77}},
      {"an opaque colour", false, {10, 20, 30, 255}},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> whole = Background(256, 1), alone = whole;
    Quad({whole.data(), 256, 256, 1, 0, 0, 256, 1}, c.textured ? &picture : nullptr, 0, 0, 256, 1, 0, 1, c.color);
    // Pixel by pixel through a one-pixel clip, the texel under it the same.
    for (int x = 0; x < 256; ++x)
      Quad({alone.data(), 256, 256, 1, x, 0, x + 1, 1}, c.textured ? &picture : nullptr, 0, 0, 256, 1, 0, 1, c.color);
    for (int x = 0; x < 256; ++x) ASSERT_EQ(whole[x], alone[x]) << c.what << " at x " << x;
  }
}

TEST(SoftFiller, AnUprightPictureReadsTheTexelsOfATurnedOne) {
  // A 64 x 64 picture of distinct opaque texels shown at 1.5 times its size,
  // once upright and once its transpose turned a quarter, which reads the
  // texture across the target's rows: the same pixels either way.
  constexpr int kSize = 64;
  std::vector<uint32_t> texels(kSize * kSize), transposed(kSize * kSize);
  for (uint32_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000u | (i * 2654435761u >> 8);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) transposed[x * kSize + y] = texels[y * kSize + x];
  const FillPicture picture{texels.data(), kSize, kSize}, turned{transposed.data(), kSize, kSize};
  std::vector<uint32_t> upright = Background(96, 96), across = upright;
  const SDL_Color white{255, 255, 255, 255};
  Quad({upright.data(), 96, 96, 96, 0, 0, 96, 96}, &picture, 0, 0, 96, 96, 0, 1, white);
  const SDL_Vertex v[4] = {{{0, 0}, white, {0, 0}}, {{96, 0}, white, {0, 1}}, {{96, 96}, white, {1, 1}},
                           {{0, 96}, white, {1, 0}}};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  FillTriangles({across.data(), 96, 96, 96, 0, 0, 96, 96}, &turned, v, indices);
  int differing = 0;
  for (size_t i = 0; i < upright.size(); ++i) differing += upright[i] != across[i];
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace mk
