#pragma once
// Sizes its own rectangle to its content: the minimum or preferred layout
// size of its object (a label's text, a layout group's children).
#include "engine/Component.h"
#include "engine/content/Fields.h"
#include "engine/ui/ILayoutController.h"

namespace mk {

enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

class ContentSizeFitter : public Component, public ILayoutController {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  // Also callable directly to re-measure at once, outside the canvas pass.
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  static void Describe(Fields<ContentSizeFitter>& f);
};

}  // namespace mk
