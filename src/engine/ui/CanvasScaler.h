#pragma once
// Scales a canvas to the screen: with a reference resolution the layout is
// authored once (1080 x 1920 portrait) and fitted to any screen by matching
// its width, its height or a blend of the two.
#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/content/Fields.h"

namespace mk {

enum class UiScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

class CanvasScaler : public Component {
 public:
  UiScaleMode uiScaleMode = UiScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1.f;  // ConstantPixelSize: screen pixels per canvas unit
  glm::vec2 referenceResolution{1080.f, 1920.f};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  // 0 matches the width, 1 the height; between, the scales blend
  // geometrically so that halfway between x2 and x0.5 is x1.
  float matchWidthOrHeight = 0.f;
  float referencePixelsPerUnit = 100.f;

  // Screen pixels per canvas unit on a screen of this size.
  float ScaleFor(glm::vec2 screenSize) const;

  static void Describe(Fields<CanvasScaler>& f);
};

}  // namespace mk
