#pragma once
// The character's skeleton for the slot swaps and tints, or null with one
// log line saying what was skipped.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/Log.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace mk::detail {

inline Skeleton* CharacterSkeleton(SkeletonAnimation* character, std::string_view where, size_t count,
                                   const char* what) {
  if (count == 0) return nullptr;
  if (Skeleton* s = character && character->IsAlive() ? character->skeleton() : nullptr) return s;
  log::Warn("[Level] " + std::string(where) + ": no character skeleton; " + std::to_string(count) + " " + what +
            " skipped");
  return nullptr;
}

}  // namespace mk::detail
