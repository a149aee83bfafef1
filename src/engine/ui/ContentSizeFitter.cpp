/*
 * Resizes an object's rectangle, one axis at a time, to its minimum or preferred layout size. Both
 * setters go through Fit, which works within a layout pass or on its own.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/GameObject.h"
#include "engine/content/Describe.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace mk {

template <>
struct EnumNames<FitMode> {
  static std::vector<std::pair<std::string_view, FitMode>> Get() {
    return {{"Unconstrained", FitMode::Unconstrained},
            {"MinSize", FitMode::MinSize},
            {"PreferredSize", FitMode::PreferredSize}};
  }
};

void ContentSizeFitter::Describe(Fields<ContentSizeFitter>& f) {
  f.Field("horizontalFit", &ContentSizeFitter::horizontalFit).Field("verticalFit", &ContentSizeFitter::verticalFit);
}

namespace {
void Fit(GameObject& o, Axis axis, FitMode mode) {
  // Leaves this axis untouched, so its size can come from elsewhere.
  if (mode == FitMode::Unconstrained) return;
  RectTransform* rt = o.GetComponent<RectTransform>();
  if (!rt) return;
  // Within a pass the inputs count as already calculated; outside one they are measured here, or
  // the size read next could be stale.
  if (!LayoutUtility::inLayoutPass()) LayoutUtility::CalculateInputs(o, axis);
  const float size =
      mode == FitMode::MinSize ? LayoutUtility::GetMinSize(o, axis) : LayoutUtility::GetPreferredSize(o, axis);
  rt->SetSizeWithCurrentAnchors(axis, size);
}
}  // namespace

void ContentSizeFitter::SetLayoutHorizontal() { Fit(gameObject(), Axis::Horizontal, horizontalFit); }
void ContentSizeFitter::SetLayoutVertical() { Fit(gameObject(), Axis::Vertical, verticalFit); }

}  // namespace mk
