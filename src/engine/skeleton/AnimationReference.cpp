/*
 * Both methods search the data by name on each call, so a result is never stored in the reference.
 */
#include "engine/skeleton/AnimationReference.h"

#include "engine/skeleton/SkeletonData.h"

namespace mk {

const Animation* AnimationReference::Find() const {
  return data == nullptr ? nullptr : data->FindAnimation(animationName);
}

float AnimationReference::Duration() const {
  const Animation* animation = Find();
  return animation == nullptr ? 0.f : animation->duration;
}

}  // namespace mk
