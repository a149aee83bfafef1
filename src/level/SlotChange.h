#pragma once
// One attachment swap on the character skeleton, and applying a list of them.
#include <string>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"

namespace mk {

class SkeletonAnimation;

struct SlotChange {
  std::string slotChange;      // the slot's name
  std::string slotAttachment;  // shown in that slot; empty: the slot shows nothing

  static void Describe(Fields<SlotChange>& f);
};

// Applies `changes` in order. An unknown slot or attachment skips that one
// swap with a log line naming `where`; the rest still apply. Nothing happens
// (one log line) without a skeleton.
void ApplySlotChanges(SkeletonAnimation* character, const std::vector<SlotChange>& changes, std::string_view where);

}  // namespace mk
