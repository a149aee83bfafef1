#pragma once
// Making tweens, and controlling them by target or id. The makers return a
// handle to chain options on (see Tween.h); all run on the current engine.
//
// A ready-made tween for another library's type is a getter/setter tween
// bound to the object it moves, e.g. in the rendering library:
//
//   Tween Tweens::Fade(SpriteRenderer& r, float alpha, float duration) {
//     return To([&r] { return r.color().a; },
//               [&r](float a) { auto c = r.color(); c.a = a; r.SetColor(c); }, alpha, duration)
//         .SetTarget(r);
//   }
//
// SetTarget gives the tween its key (KillTarget(&r) finds it) and its life:
// once `r` is destroyed the tween ends without calling the getter, the setter
// or any callback, which is what makes capturing `&r` safe. Keep captures to
// a pointer or two so the std::function holds them without allocating.
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/Sequence.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenId.h"

namespace mk {

class Object;

namespace Tweens {

// From the getter's value when the tween starts (after its delay) to `end`.
// The vec4 form is for colours.
Tween To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 end, float duration);
Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 end, float duration);
Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 end, float duration);
// A free float from `from` to `to`, handed to `onValue` every frame it moves.
Tween Float(float from, float to, float duration, std::function<void(float)> onValue);
// Calls `callback` once after `seconds`; real time unless told otherwise,
// since delayed calls must keep running under an advert's time scale of 0.
// Bind it with SetTarget so that it is dropped when its owner goes.
Tween DelayedCall(float seconds, std::function<void()> callback, bool realTime = true);
// An empty sequence to build (see Sequence.h).
Sequence NewSequence();

// Tweens not inside a sequence, by the target given to SetTarget (an object,
// a transform, any key) or by id. `complete` jumps each to its end first,
// firing its remaining callbacks. Each returns how many tweens it hit.
int KillTarget(const void* target, bool complete = false);
int KillTarget(const Object* target, bool complete = false);
int KillId(TweenId id, bool complete = false);
int CompleteTarget(const void* target, bool withCallbacks = true);
int CompleteTarget(const Object* target, bool withCallbacks = true);
int CompleteId(TweenId id, bool withCallbacks = true);
bool IsTweening(const void* target);
bool IsTweening(const Object* target);
bool IsTweeningId(TweenId id);
int KillAll(bool complete = false);

}  // namespace Tweens
}  // namespace mk
