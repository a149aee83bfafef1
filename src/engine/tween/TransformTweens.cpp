/*
 * Builds the transform tweens by three routes: moves and scales name a property that the manager
 * reads and writes itself, rotations supply a getter and setter, and the shake uses a custom
 * tweener. All of them hold the transform by plain reference or pointer, so each is bound with
 * SetTarget, which ends it when the transform's object is destroyed.
 */
#include "engine/tween/TransformTweens.h"

#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/detail/TweenFactory.h"
#include "engine/tween/detail/TweenValues.h"

namespace mk::Tweens {

namespace {

using detail::TransformProperty;
using detail::TweenFactory;

// The moves and scales write the transform directly, the commonest tweens of the game.
Tween Make(Transform& t, TransformProperty property, int axis, glm::vec3 end, float duration) {
  // Axis -1 writes the whole vector. Axis 0 to 2 reads the vector afresh each frame and replaces
  // one component, so MoveX and MoveY can run together on one transform.
  return TweenFactory::MakeTransform(t, property, axis, end, duration).SetTarget(t);
}

// The end value sits in x whatever the axis, because the manager keeps a one-axis tween's start
// and end there: MoveY to 3 passes (3, 0, 0) with axis 1.
Tween MakeAxis(Transform& t, TransformProperty property, int axis, float end, float duration) {
  return Make(t, property, axis, glm::vec3(end, 0.f, 0.f), duration);
}

}  // namespace

Tween Move(Transform& t, glm::vec3 end, float duration) {
  return Make(t, TransformProperty::Position, -1, end, duration);
}
Tween MoveX(Transform& t, float end, float duration) { return MakeAxis(t, TransformProperty::Position, 0, end, duration); }
Tween MoveY(Transform& t, float end, float duration) { return MakeAxis(t, TransformProperty::Position, 1, end, duration); }
Tween MoveZ(Transform& t, float end, float duration) { return MakeAxis(t, TransformProperty::Position, 2, end, duration); }

Tween LocalMove(Transform& t, glm::vec3 end, float duration) {
  return Make(t, TransformProperty::LocalPosition, -1, end, duration);
}
Tween LocalMoveX(Transform& t, float end, float duration) {
  return MakeAxis(t, TransformProperty::LocalPosition, 0, end, duration);
}
Tween LocalMoveY(Transform& t, float end, float duration) {
  return MakeAxis(t, TransformProperty::LocalPosition, 1, end, duration);
}
Tween LocalMoveZ(Transform& t, float end, float duration) {
  return MakeAxis(t, TransformProperty::LocalPosition, 2, end, duration);
}

Tween Scale(Transform& t, glm::vec3 end, float duration) {
  return Make(t, TransformProperty::LocalScale, -1, end, duration);
}
Tween Scale(Transform& t, float uniformEnd, float duration) { return Scale(t, glm::vec3(uniformEnd), duration); }

// The start is read from the getter when the tween starts, and the end is then adjusted to the
// short way: 350 to 10 turns 20 degrees forwards, not 340 back. A relative turn skips that
// adjustment, so 720 makes two full turns.
Tween RotateZ(Transform& t, float endDegrees, float duration) {
  return TweenFactory::MakeFunction<float>([&t] { return t.rotation(); }, [&t](float r) { t.SetRotation(r); }, 0.f,
                                           endDegrees, duration, true)
      .SetTarget(t);
}

Tween LocalRotateZ(Transform& t, float endDegrees, float duration) {
  return TweenFactory::MakeFunction<float>([&t] { return t.localRotation(); },
                                           [&t](float r) { t.SetLocalRotation(r); }, 0.f, endDegrees, duration, true)
      .SetTarget(t);
}

Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  // Truncates: 10 swings per second over 0.25 s gives 2 points.
  const int points = static_cast<int>(static_cast<float>(vibrato) * duration);
  // Drawn when the tween is made, not when it starts, so after Random::Seed the order in which
  // shakes are created decides their paths.
  const auto seed = static_cast<uint32_t>(Random::Engine()());
  return TweenFactory::MakeCustom<detail::ShakeTweener>(
             duration, [&t] { return t.localPosition(); }, [&t](glm::vec3 p) { t.SetLocalPosition(p); }, strength,
             points, randomness, fadeOut, seed)
      .SetTarget(t);
}

}  // namespace mk::Tweens
