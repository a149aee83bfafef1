#pragma once
// Comparing rendered frames with reference pictures, for screenshot tests:
// a per-pixel tolerance in the manner of SDL's own surface comparison (the
// squared RGB distance of each pixel against a bound), and a diff picture
// that shows where they part.
#include <optional>
#include <string>

#include "engine/render/DrawTypes.h"

namespace mk {

struct ImageDiff {
  int differing = -1;  // pixels beyond the tolerance; -1 when the sizes differ or a picture is empty
  // The reference dimmed to grey, differing pixels in pure red; empty when the sizes differ.
  RgbaImage diff;
  bool matches() const { return differing == 0; }
};

// `tolerance`: the largest squared RGB distance a pixel may have (0 = exact;
// 3 * 8 * 8 lets every channel be off by 8). Alpha is not compared.
ImageDiff CompareImages(const RgbaImage& actual, const RgbaImage& reference, int tolerance);
// A PNG (or any picture SDL_image reads) as RGBA; empty on failure (logged).
RgbaImage LoadImageFile(const std::string& path);

}  // namespace mk
