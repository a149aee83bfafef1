/*
 * Overwrites the colour of named slots on the character's skeleton, looking up each slot by name
 * and going on to the next entry when one is not found.
 */
#include "level/SlotColor.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/content/Describe.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "level/detail/CharacterSkeleton.h"

namespace mk {

void SlotColor::Describe(Fields<SlotColor>& f) {
  f.Field("slotChange", &SlotColor::slotChange).Field("color", &SlotColor::color);
}

void ApplySlotColors(SkeletonAnimation* character, const std::vector<SlotColor>& colors, std::string_view where) {
  Skeleton* skeleton = detail::CharacterSkeleton(character, where, colors.size(), "slot colour(s)");
  if (!skeleton) return;
  for (size_t i = 0; i < colors.size(); ++i) {
    if (Slot* slot = skeleton->FindSlot(colors[i].slotChange)) {
      // Replaces the slot's colour rather than multiplying into it, so applying the same list
      // twice gives the same result.
      slot->color = colors[i].color;
    } else {
      log::Warn("[Level] " + std::string(where) + "[" + std::to_string(i) + "]: no slot \"" + colors[i].slotChange +
                "\"; colour skipped");
    }
  }
}

}  // namespace mk
