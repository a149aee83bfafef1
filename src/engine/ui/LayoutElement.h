#pragma once
// Overrides the layout sizes of its object (values below 0 leave them to
// the object's other elements), or takes the object out of layout.
#include "engine/Component.h"
#include "engine/content/Fields.h"
#include "engine/ui/ILayoutElement.h"

namespace mk {

class LayoutElement : public Component, public ILayoutElement {
 public:
  bool ignoreLayout = false;
  float minWidth = -1.f;
  float minHeight = -1.f;
  float preferredWidth = -1.f;
  float preferredHeight = -1.f;
  float flexibleWidth = -1.f;
  float flexibleHeight = -1.f;

  float LayoutMinSize(Axis axis) override { return axis == Axis::Horizontal ? minWidth : minHeight; }
  float LayoutPreferredSize(Axis axis) override { return axis == Axis::Horizontal ? preferredWidth : preferredHeight; }
  float LayoutFlexibleSize(Axis axis) override { return axis == Axis::Horizontal ? flexibleWidth : flexibleHeight; }
  int layoutPriority() const override { return 1; }

  static void Describe(Fields<LayoutElement>& f);
};

}  // namespace mk
