#pragma once
// What an element tells the layout about its size on one axis. A negative
// value means "no opinion"; among the elements of one object the highest
// priority with an opinion wins, the larger value within one priority.
#include "engine/ui/RectTransform.h"

namespace mk {

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual float LayoutMinSize(Axis) { return -1.f; }
  virtual float LayoutPreferredSize(Axis) { return -1.f; }
  virtual float LayoutFlexibleSize(Axis) { return -1.f; }
  virtual int layoutPriority() const { return 0; }
};

}  // namespace mk
