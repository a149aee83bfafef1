/*
 * Measures a group's children and then places them, one axis at a time. CalculateLayoutInput
 * stores the sums in totals_, and SetLayout shares out the group's actual size by them, so
 * measuring has to come first; outside a layout pass SetLayout starts it itself. Both rebuild
 * children_ and take sizes from ChildSizes, which keeps measured and placed sizes under the same
 * rules.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/content/Describe.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/TextAnchorNames.h"

namespace mk {

void LayoutGroup::Describe(Fields<LayoutGroup>& f) {
  f.Field("padding", &LayoutGroup::padding)
      .Field("spacing", &LayoutGroup::spacing)
      .Field("childAlignment", &LayoutGroup::childAlignment)
      .Field("childControlWidth", &LayoutGroup::childControlWidth)
      .Field("childControlHeight", &LayoutGroup::childControlHeight)
      .Field("childForceExpandWidth", &LayoutGroup::childForceExpandWidth)
      .Field("childForceExpandHeight", &LayoutGroup::childForceExpandHeight);
}

void LayoutGroup::CollectChildren() {
  children_.clear();
  for (auto& child : gameObject().children()) {
    // Children skipped here take up neither room nor spacing.
    if (!child->IsAlive() || !child->activeSelf() || LayoutUtility::IgnoresLayout(*child)) continue;
    if (auto* rt = child->GetComponent<RectTransform>()) children_.push_back(rt);
  }
}

LayoutSizes LayoutGroup::ChildSizes(RectTransform& child, Axis axis) const {
  const bool horizontal = axis == Axis::Horizontal;
  const bool control = horizontal ? childControlWidth : childControlHeight;
  const bool expand = horizontal ? childForceExpandWidth : childForceExpandHeight;
  LayoutSizes s;
  if (control) {
    s = LayoutUtility::GetSizes(child.gameObject(), axis);
  } else {
    // An uncontrolled child takes exactly its own size.
    s.min = s.preferred = child.sizeDelta[Index(axis)];
    s.flexible = 0.f;
  }
  // Applies to uncontrolled children too: their slot grows while their own size stays, and
  // SetLayout aligns them inside it.
  if (expand) s.flexible = std::max(s.flexible, 1.f);
  return s;
}

void LayoutGroup::CalculateLayoutInput(Axis axis) {
  CollectChildren();
  // True when the axis is the one the children are stacked on; sizes add up there, while across it
  // the largest child decides.
  const bool along = (axis == Axis::Vertical) == vertical_;
  const float pad = static_cast<float>(axis == Axis::Horizontal ? padding.horizontal() : padding.vertical());
  LayoutSizes t{pad, pad, 0.f};
  for (size_t i = 0; i < children_.size(); ++i) {
    LayoutSizes c = ChildSizes(*children_[i], axis);
    if (along) {
      // The first child has no gap before it: three children of 20 with spacing 5 and padding 10
      // in all need 10 + 60 + 10 = 80.
      const float gap = i > 0 ? spacing : 0.f;
      t.min += c.min + gap;
      t.preferred += c.preferred + gap;
      t.flexible += c.flexible;
    } else {
      t.min = std::max(t.min, c.min + pad);
      t.preferred = std::max(t.preferred, c.preferred + pad);
      t.flexible = std::max(t.flexible, c.flexible);
    }
  }
  // SetLayout divides by preferred minus min and relies on that difference not being negative.
  t.preferred = std::max(t.min, t.preferred);
  totals_[Index(axis)] = t;
}

float LayoutGroup::StartOffset(Axis axis, float requiredWithoutPadding) {
  const int i = Index(axis);
  const float pad = static_cast<float>(axis == Axis::Horizontal ? padding.horizontal() : padding.vertical());
  const float available = gameObject().GetComponent<RectTransform>()->rect().size()[i];
  const float surplus = available - (requiredWithoutPadding + pad);
  const float start = static_cast<float>(axis == Axis::Horizontal ? padding.left : padding.top);
  // The alignment fraction says how much of the spare room goes before the content: 200 available,
  // 120 required and padding of 10 on each side leave 60, so a fraction of 0.5 starts at 10 + 30 =
  // 40.
  return start + surplus * AnchorFractions(childAlignment)[i];
}

namespace {
// Puts a child at `pos` from the group's left (x) or top (y) edge, `size` long.
void PlaceChild(RectTransform& child, Axis axis, float pos, float size) {
  const int i = static_cast<int>(axis);
  // With both anchors on the top left corner the size delta is the length itself, and y runs
  // negative downwards. The anchors change on both axes, the size and position on the given one.
  child.anchorMin = child.anchorMax = glm::vec2(0.f, 1.f);
  child.sizeDelta[i] = size;
  if (axis == Axis::Horizontal)
    child.anchoredPosition.x = pos + size * child.pivot.x;
  else
    child.anchoredPosition.y = -pos - size * (1.f - child.pivot.y);
}
}  // namespace

void LayoutGroup::SetLayout(Axis axis) {
  RectTransform* own = gameObject().GetComponent<RectTransform>();
  if (!own) return;
  if (!LayoutUtility::inLayoutPass()) LayoutUtility::CalculateInputs(gameObject(), axis);
  // Collected again because raw pointers from the measuring call may be out of date by now.
  CollectChildren();
  const int i = Index(axis);
  const bool horizontal = axis == Axis::Horizontal;
  const bool control = horizontal ? childControlWidth : childControlHeight;
  const bool along = (axis == Axis::Vertical) == vertical_;
  const float size = own->rect().size()[i];
  const float alignment = AnchorFractions(childAlignment)[i];
  const float pad = static_cast<float>(horizontal ? padding.horizontal() : padding.vertical());

  if (!along) {
    const float inner = size - pad;
    for (RectTransform* child : children_) {
      LayoutSizes c = ChildSizes(*child, axis);
      // A flexible child fills the inner size, others stop at their preferred size: with a group
      // of 200, padding 20, min 50 and preferred 100, the first kind gets 180 and the second 100.
      const float required = std::clamp(inner, c.min, c.flexible > 0.f ? size : c.preferred);
      const float start = StartOffset(axis, required);
      // An uncontrolled child keeps its size and is aligned within its slot: 100 in a slot of 180
      // at fraction 0.5 moves in by 40.
      if (control)
        PlaceChild(*child, axis, start, required);
      else
        PlaceChild(*child, axis, start + (required - child->sizeDelta[i]) * alignment, child->sizeDelta[i]);
    }
    return;
  }

  const LayoutSizes& total = totals_[i];
  float pos = static_cast<float>(horizontal ? padding.left : padding.top);
  float perFlexible = 0.f;
  // total.preferred already contains the padding, so it is compared with the full size.
  const float surplus = size - total.preferred;
  if (surplus > 0.f) {
    // With nobody to take the surplus the whole row shifts by the alignment; StartOffset adds the
    // padding itself, hence the subtraction. Otherwise a surplus of 100 over a total flexibility
    // of 4 gives 25 per unit.
    if (total.flexible == 0.f)
      pos = StartOffset(axis, total.preferred - pad);
    else
      perFlexible = surplus / total.flexible;
  }
  // Between the minimum and the preferred sizes, every child gets the same share of the way.
  float towardsPreferred = 0.f;
  // Equal totals would divide by zero. With min 100, preferred 200 and size 150 the share is 0.5,
  // so a child between 20 and 60 gets 40. Below the minimum the share stays 0 and the children run
  // past the group's end.
  if (total.min != total.preferred)
    towardsPreferred = std::clamp((size - total.min) / (total.preferred - total.min), 0.f, 1.f);
  for (RectTransform* child : children_) {
    LayoutSizes c = ChildSizes(*child, axis);
    const float childSize = c.min + (c.preferred - c.min) * towardsPreferred + c.flexible * perFlexible;
    if (control)
      PlaceChild(*child, axis, pos, childSize);
    else
      PlaceChild(*child, axis, pos + (childSize - child->sizeDelta[i]) * alignment, child->sizeDelta[i]);
    // Advances by the slot, not by the child's own size, so uncontrolled children stay in step
    // with the measured totals.
    pos += childSize + spacing;
  }
}

void LayoutGroup::SetLayoutHorizontal() { SetLayout(Axis::Horizontal); }
void LayoutGroup::SetLayoutVertical() { SetLayout(Axis::Vertical); }

}  // namespace mk
