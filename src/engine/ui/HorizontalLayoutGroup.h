#pragma once
// Lays its children out left to right.
#include "engine/ui/LayoutGroup.h"

namespace mk {

class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() : LayoutGroup(false) {}
  static void Describe(Fields<HorizontalLayoutGroup>& f);
};

}  // namespace mk
