/*
 * Puts a list of attachment swaps on the character's skeleton in list order, so when two entries
 * name the same slot the later one that succeeds wins.
 */
#include "level/SlotChange.h"

#include <exception>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/content/Describe.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "level/detail/CharacterSkeleton.h"

namespace mk {

void SlotChange::Describe(Fields<SlotChange>& f) {
  f.Field("slotChange", &SlotChange::slotChange).Field("slotAttachment", &SlotChange::slotAttachment);
}

void ApplySlotChanges(SkeletonAnimation* character, const std::vector<SlotChange>& changes, std::string_view where) {
  // An empty list also gives null, but without a log line, so a step with no swaps stays quiet.
  Skeleton* skeleton = detail::CharacterSkeleton(character, where, changes.size(), "slot change(s)");
  if (!skeleton) return;
  for (size_t i = 0; i < changes.size(); ++i) {
    const SlotChange& c = changes[i];
    // The try sits inside the loop so that a throw ends only this swap.
    try {
      skeleton->SetAttachment(c.slotChange, c.slotAttachment);
    } catch (const std::exception& e) {
      log::Warn("[Level] " + std::string(where) + "[" + std::to_string(i) + "]: slot \"" + c.slotChange +
                "\", attachment \"" + c.slotAttachment + "\" skipped: " + e.what());
    }
  }
}

}  // namespace mk
