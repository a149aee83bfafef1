/*
 * Compares two pictures pixel by pixel while painting a diff picture, and loads picture files into
 * the same RGBA layout through SDL_image.
 */
#include "engine/render/ImageCompare.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>

#include "engine/Log.h"

namespace mk {

ImageDiff CompareImages(const RgbaImage& actual, const RgbaImage& reference, int tolerance) {
  ImageDiff result;
  // The untouched result keeps differing at -1, so matches() is false rather than passing by
  // default.
  if (!actual || !reference || actual.width != reference.width || actual.height != reference.height) return result;
  result.differing = 0;
  result.diff = reference;
  for (size_t i = 0; i < actual.pixels.size(); ++i) {
    const glm::ivec4 a(actual.pixels[i]), r(reference.pixels[i]);
    const int dr = a.r - r.r, dg = a.g - r.g, db = a.b - r.b;
    glm::u8vec4& d = result.diff.pixels[i];
    // The bound itself still passes: with tolerance 192, a pixel off by 8 in all three channels
    // sums to exactly 192.
    if (dr * dr + dg * dg + db * db > tolerance) {
      ++result.differing;
      d = {255, 0, 0, 255};
    } else {
      // Grey runs from 64 for black to 191 for white (64 + 765 / 6), so the red stands out.
      const auto grey = static_cast<std::uint8_t>(64 + (r.r + r.g + r.b) / 6);
      d = {grey, grey, grey, 255};
    }
  }
  return result;
}

RgbaImage LoadImageFile(const std::string& path) {
  RgbaImage image;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  if (!loaded) {
    log::Error("[Render] cannot read " + path + ": " + IMG_GetError());
    return image;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    log::Error("[Render] cannot convert " + path + ": " + SDL_GetError());
    return image;
  }
  image.width = rgba->w;
  image.height = rgba->h;
  image.pixels.resize(static_cast<size_t>(rgba->w) * static_cast<size_t>(rgba->h));
  // Copied row by row because a surface's pitch may be wider than its pixels.
  for (int y = 0; y < rgba->h; ++y)
    std::memcpy(&image.pixels[static_cast<size_t>(y * rgba->w)], static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch,
                static_cast<size_t>(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return image;
}

}  // namespace mk
