/*
 * Binds one skeleton-and-animation entry to its content keys; playing it is left to the code that
 * holds it.
 */
#include "tools/MakeupAnimation.h"

#include "engine/skeleton/SkeletonFields.h"

namespace mk {

void MakeupAnimation::Describe(Fields<MakeupAnimation>& f) {
  f.Field("skeleton", &MakeupAnimation::skeleton)
      .Field("animation", &MakeupAnimation::animation)
      .Field("isLoop", &MakeupAnimation::isLoop);
}

}  // namespace mk
