/*
 * Plays skeleton animations on track 0, reads their duration and reports network reachability. The
 * skeleton helpers signal a problem by throwing std::exception types, and the public methods catch
 * these and log a warning, so a missing skeleton or animation does not stop the caller.
 */
#include "core/Util.h"

#include <stdexcept>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "platform/Services.h"

namespace mk {

namespace {
// Throws instead of returning null, so call it inside a try block.
AnimationState& StateOf(SkeletonAnimation* skeleton) {
  if (!skeleton || !skeleton->IsAlive()) throw std::runtime_error("no skeleton to play on");
  if (!skeleton->state()) throw std::runtime_error("skeleton " + skeleton->gameObject().Path() + " has no animation state");
  return *skeleton->state();
}

template <class A>
void Play(AnimationState& state, A animation, bool isLoop, float timeScale, bool isSkip) {
  TrackEntry* entry = state.SetAnimation(0, animation, isLoop);
  entry->timeScale = timeScale;
  // Skipping jumps to the final pose: the animation is set again and its track time moved to the
  // end, so one ending at 2 s starts at 2. A looping animation has no last frame to rest on and
  // ignores the flag.
  if (!isLoop && isSkip) {
    TrackEntry* last = state.SetAnimation(0, animation, false);
    last->trackTime = last->animationEnd;
  }
}
}  // namespace

void Util::DisplaySkeletonAnim(const std::string& animationName, SkeletonAnimation* skeleton, bool isLoop,
                               float timeScale, bool isSkip) {
  try {
    Play(StateOf(skeleton), std::string_view(animationName), isLoop, timeScale, isSkip);
  } catch (const std::exception& e) {
    log::Warn(e.what());
  }
}

void Util::DisplaySkeletonAnim(const AnimationReference& reference, SkeletonAnimation* skeleton, bool isLoop,
                               float timeScale, bool isSkip) {
  try {
    AnimationState& state = StateOf(skeleton);
    // An Animation pointer is only used when it comes from the same data this skeleton runs on.
    // Otherwise the state looks the animation up by the reference's name.
    if (reference.data && reference.data.get() == skeleton->data()) {
      const Animation* animation = reference.Find();
      if (!animation) throw std::runtime_error("animation \"" + reference.animationName + "\" not found");
      Play(state, animation, isLoop, timeScale, isSkip);
    } else {
      TrackEntry* entry = state.SetAnimation(0, std::string_view(reference.name), isLoop);
      entry->timeScale = timeScale;
    }
  } catch (const std::exception& e) {
    log::Warn(std::string("[Spine] ") + e.what());
  }
}

float Util::GetSkeletonAnimDuration(const std::string& animationName, SkeletonAnimation* skeleton) {
  try {
    if (!skeleton || !skeleton->IsAlive() || !skeleton->data()) throw std::runtime_error("no skeleton data");
    const Animation* animation = skeleton->data()->FindAnimation(animationName);
    if (!animation) throw std::runtime_error("animation \"" + animationName + "\" not found on " + skeleton->gameObject().Path());
    // A negative duration is reported as 0, the same value a failed lookup returns, so 0 alone
    // does not tell the two apart.
    return animation->duration < 0 ? 0.f : animation->duration;
  } catch (const std::exception& e) {
    log::Warn(e.what());
    return 0;
  }
}

bool Util::InternetConnection() { return Platform::Network().Reachability() != NetworkReachability::NotReachable; }

}  // namespace mk
