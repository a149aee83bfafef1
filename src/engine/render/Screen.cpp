#include "engine/render/Screen.h"

#include <algorithm>

namespace mk {

namespace {
int screenWidth = Screen::kReferenceWidth;
int screenHeight = Screen::kReferenceHeight;
float screenDpi = 160.f;
}  // namespace

int Screen::width() { return screenWidth; }
int Screen::height() { return screenHeight; }
float Screen::dpi() { return screenDpi; }

void Screen::SetSize(int width, int height) {
  // A minimised window reports 0 x 0; keep the maths of cameras finite.
  screenWidth = std::max(1, width);
  screenHeight = std::max(1, height);
}

void Screen::SetDpi(float dpi) { screenDpi = dpi > 0.f ? dpi : 160.f; }

}  // namespace mk
