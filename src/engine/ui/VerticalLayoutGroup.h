#pragma once
// Lays its children out top to bottom.
#include "engine/ui/LayoutGroup.h"

namespace mk {

class VerticalLayoutGroup : public LayoutGroup {
 public:
  VerticalLayoutGroup() : LayoutGroup(true) {}
  static void Describe(Fields<VerticalLayoutGroup>& f);
};

}  // namespace mk
