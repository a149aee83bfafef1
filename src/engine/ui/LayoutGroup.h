#pragma once
// Base of the horizontal and vertical layout groups: children in a row or
// a column, with padding, spacing and alignment, optionally sized by their
// layout sizes (min, then preferred, then the free space by flexibility).
#include <vector>

#include "engine/Component.h"
#include "engine/content/Fields.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace mk {

class RectTransform;

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
 public:
  RectOffset padding;
  float spacing = 0.f;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  // Set the children's sizes from their layout sizes (else their own sizes stay).
  bool childControlWidth = true;
  bool childControlHeight = true;
  // Share the free space among the children too (each counts as at least 1 flexible).
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = true;

  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  // The group's own sizes: its children's stacked on its axis (side by side
  // across it) plus padding, as of the last CalculateLayoutInput.
  float LayoutMinSize(Axis axis) override { return totals_[Index(axis)].min; }
  float LayoutPreferredSize(Axis axis) override { return totals_[Index(axis)].preferred; }
  float LayoutFlexibleSize(Axis axis) override { return totals_[Index(axis)].flexible; }
  // Measures the children (whose own inputs must be current).
  void CalculateLayoutInput(Axis axis);

  static void Describe(Fields<LayoutGroup>& f);

 protected:
  explicit LayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  static int Index(Axis axis) { return static_cast<int>(axis); }
  void CollectChildren();
  LayoutSizes ChildSizes(RectTransform& child, Axis axis) const;
  void SetLayout(Axis axis);
  float StartOffset(Axis axis, float requiredWithoutPadding);

  bool vertical_;
  LayoutSizes totals_[2];
  std::vector<RectTransform*> children_;  // valid within one call
};

}  // namespace mk
