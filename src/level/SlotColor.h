#pragma once
// One slot tint on the character skeleton, and applying a list of them.
#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"

namespace mk {

class SkeletonAnimation;

struct SlotColor {
  std::string slotChange;  // the slot's name
  glm::vec4 color{1.f};

  static void Describe(Fields<SlotColor>& f);
};

// Tints the named slots; an unknown slot is logged (naming `where`) and skipped.
void ApplySlotColors(SkeletonAnimation* character, const std::vector<SlotColor>& colors, std::string_view where);

}  // namespace mk
