/*
 * Works out how many screen pixels one canvas unit covers, from a fixed factor or from the ratios
 * of screen to reference size. The name tables pair each mode with its text form.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Describe.h"

namespace mk {

template <>
struct EnumNames<UiScaleMode> {
  static std::vector<std::pair<std::string_view, UiScaleMode>> Get() {
    return {{"ConstantPixelSize", UiScaleMode::ConstantPixelSize},
            {"ScaleWithScreenSize", UiScaleMode::ScaleWithScreenSize}};
  }
};
template <>
struct EnumNames<ScreenMatchMode> {
  static std::vector<std::pair<std::string_view, ScreenMatchMode>> Get() {
    return {{"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
            {"Expand", ScreenMatchMode::Expand},
            {"Shrink", ScreenMatchMode::Shrink}};
  }
};

void CanvasScaler::Describe(Fields<CanvasScaler>& f) {
  f.Field("uiScaleMode", &CanvasScaler::uiScaleMode)
      .Field("scaleFactor", &CanvasScaler::scaleFactor)
      .Field("referenceResolution", &CanvasScaler::referenceResolution)
      .Field("screenMatchMode", &CanvasScaler::screenMatchMode)
      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
      .Field("referencePixelsPerUnit", &CanvasScaler::referencePixelsPerUnit);
}

float CanvasScaler::ScaleFor(glm::vec2 screenSize) const {
  if (uiScaleMode == UiScaleMode::ConstantPixelSize) return scaleFactor > 0.f ? scaleFactor : 1.f;
  // Guards the divisions and logarithms below against zero and negative sides.
  if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f || screenSize.x <= 0.f || screenSize.y <= 0.f)
    return 1.f;
  const float byWidth = screenSize.x / referenceResolution.x;
  const float byHeight = screenSize.y / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      // The smaller ratio never leaves the canvas below the reference size: for 1080 x 1920 on a
      // 2160 x 1920 screen it is 1, giving 2160 x 1920 units. Shrink would take 2, giving 1080 x
      // 960.
      return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink:
      return std::max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight:
    default: {
      // Blending the logarithms makes equal steps of the match equal ratios of scale.
      const float t = std::clamp(matchWidthOrHeight, 0.f, 1.f);
      // Ratios 4 and 1 at t = 0.5 have logarithms 2 and 0, which average 1 and give a scale of 2;
      // a plain average would give 2.5.
      return std::exp2(std::log2(byWidth) * (1.f - t) + std::log2(byHeight) * t);
    }
  }
}

}  // namespace mk
