#pragma once
// One animation to play on one skeleton: what a target area, a step's intro
// or its final look plays.
#include "engine/Object.h"
#include "engine/content/Fields.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace mk {

struct MakeupAnimation {
  Ref<SkeletonAnimation> skeleton;  // may be empty: then nothing plays
  AnimationReferenceRef animation;
  bool isLoop = false;

  static void Describe(Fields<MakeupAnimation>& f);
};

}  // namespace mk
