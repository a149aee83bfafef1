/*
 * Checks the functions a caller supplies, then has the factory build the tween in a pooled slot of
 * the current engine's manager, which is made if need be. A refused call logs an error and returns
 * an empty handle. The group operations go the other way: they look up an existing manager and
 * forward to it, answering 0 or false when there is none.
 */
#include "engine/tween/Tweens.h"

#include <utility>

#include "engine/Object.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/detail/TweenFactory.h"
#include "engine/tween/detail/TweenValues.h"

namespace mk::Tweens {

namespace {

using detail::TweenFactory;

template <class T>
Tween Make(std::function<T()> getter, std::function<void(T)> setter, T end, float duration) {
  if (!setter) {
    log::Error("[Tween] a tween needs a setter");
    return {};
  }
  // Without this check the tween would quietly start from the T{} passed below, since an empty
  // getter means the stored start is used.
  if (!getter) {
    log::Error("[Tween] a tween needs a getter; use Float for a tween between two given values");
    return {};
  }
  // T{} only fills the start until the getter's value replaces it when the tween starts.
  return TweenFactory::MakeFunction<T>(std::move(getter), std::move(setter), T{}, end, duration);
}

}  // namespace

Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  return Make(std::move(getter), std::move(setter), end, duration);
}
Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 end, float duration) {
  return Make(std::move(getter), std::move(setter), end, duration);
}
Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 end, float duration) {
  return Make(std::move(getter), std::move(setter), end, duration);
}
Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 end, float duration) {
  return Make(std::move(getter), std::move(setter), end, duration);
}

Tween Float(float from, float to, float duration, std::function<void(float)> onValue) {
  if (!onValue) {
    log::Error("[Tween] a float tween needs a function to hand its value to");
    return {};
  }
  // The null getter keeps `from` as the start. A negative or NaN duration becomes 0 in the
  // factory.
  return TweenFactory::MakeFunction<float>(nullptr, std::move(onValue), from, to, duration);
}

Tween DelayedCall(float seconds, std::function<void()> callback, bool realTime) {
  // The wait is the duration of a tween without a value, so the callback runs as its completion.
  return TweenFactory::MakeCallback(seconds).SetRealTime(realTime).OnComplete(std::move(callback));
}

Sequence NewSequence() { return TweenFactory::MakeSequence(); }

namespace {
// Uses Current rather than Of, so that a query or kill never creates a manager.
TweenManager* Manager() { return TweenManager::Current(); }
}  // namespace

int KillTarget(const void* target, bool complete) { return Manager() ? Manager()->KillTarget(target, complete) : 0; }
// The cast selects the void overload; without it this function would call itself forever.
int KillTarget(const Object* target, bool complete) { return KillTarget(static_cast<const void*>(target), complete); }
int KillId(TweenId id, bool complete) { return Manager() ? Manager()->KillId(id, complete) : 0; }
int CompleteTarget(const void* target, bool withCallbacks) {
  return Manager() ? Manager()->CompleteTarget(target, withCallbacks) : 0;
}
int CompleteTarget(const Object* target, bool withCallbacks) {
  return CompleteTarget(static_cast<const void*>(target), withCallbacks);
}
int CompleteId(TweenId id, bool withCallbacks) { return Manager() ? Manager()->CompleteId(id, withCallbacks) : 0; }
bool IsTweening(const void* target) { return Manager() && Manager()->IsTweening(target); }
bool IsTweening(const Object* target) { return IsTweening(static_cast<const void*>(target)); }
bool IsTweeningId(TweenId id) { return Manager() && Manager()->IsTweeningId(id); }
int KillAll(bool complete) { return Manager() ? Manager()->KillAll(complete) : 0; }

}  // namespace mk::Tweens
