#include "engine/tween/TransformTweens.h"

#include "engine/Random.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/detail/TweenFactory.h"
#include "engine/tween/detail/TweenValues.h"

namespace mk::Tweens {

namespace {

// One axis of the world position; the captures fit a std::function's own storage.
Tween MoveAxis(Transform& t, int axis, float end, float duration) {
  return To([&t, axis] { return t.position()[axis]; },
            [&t, axis](float v) {
              glm::vec3 p = t.position();
              p[axis] = v;
              t.SetPosition(p);
            },
            end, duration)
      .SetTarget(t);
}

Tween LocalMoveAxis(Transform& t, int axis, float end, float duration) {
  return To([&t, axis] { return t.localPosition()[axis]; },
            [&t, axis](float v) {
              glm::vec3 p = t.localPosition();
              p[axis] = v;
              t.SetLocalPosition(p);
            },
            end, duration)
      .SetTarget(t);
}

}  // namespace

Tween Move(Transform& t, glm::vec3 end, float duration) {
  return To([&t] { return t.position(); }, [&t](glm::vec3 p) { t.SetPosition(p); }, end, duration).SetTarget(t);
}
Tween MoveX(Transform& t, float end, float duration) { return MoveAxis(t, 0, end, duration); }
Tween MoveY(Transform& t, float end, float duration) { return MoveAxis(t, 1, end, duration); }
Tween MoveZ(Transform& t, float end, float duration) { return MoveAxis(t, 2, end, duration); }

Tween LocalMove(Transform& t, glm::vec3 end, float duration) {
  return To([&t] { return t.localPosition(); }, [&t](glm::vec3 p) { t.SetLocalPosition(p); }, end, duration)
      .SetTarget(t);
}
Tween LocalMoveX(Transform& t, float end, float duration) { return LocalMoveAxis(t, 0, end, duration); }
Tween LocalMoveY(Transform& t, float end, float duration) { return LocalMoveAxis(t, 1, end, duration); }
Tween LocalMoveZ(Transform& t, float end, float duration) { return LocalMoveAxis(t, 2, end, duration); }

Tween Scale(Transform& t, glm::vec3 end, float duration) {
  return To([&t] { return t.localScale(); }, [&t](glm::vec3 s) { t.SetLocalScale(s); }, end, duration).SetTarget(t);
}
Tween Scale(Transform& t, float uniformEnd, float duration) { return Scale(t, glm::vec3(uniformEnd), duration); }

Tween RotateZ(Transform& t, float endDegrees, float duration) {
  return detail::TweenFactory::Make<detail::AngleTweener>(
             detail::TweenKind::Value, duration, [&t] { return t.rotation(); }, [&t](float r) { t.SetRotation(r); },
             0.f, endDegrees)
      .SetTarget(t);
}

Tween LocalRotateZ(Transform& t, float endDegrees, float duration) {
  return detail::TweenFactory::Make<detail::AngleTweener>(
             detail::TweenKind::Value, duration, [&t] { return t.localRotation(); },
             [&t](float r) { t.SetLocalRotation(r); }, 0.f, endDegrees)
      .SetTarget(t);
}

Tween ShakePosition(Transform& t, float duration, float strength, int vibrato, float randomness, bool fadeOut) {
  const int points = static_cast<int>(static_cast<float>(vibrato) * duration);
  const auto seed = static_cast<uint32_t>(Random::Engine()());
  return detail::TweenFactory::Make<detail::ShakeTweener>(
             detail::TweenKind::Value, duration, [&t] { return t.localPosition(); },
             [&t](glm::vec3 p) { t.SetLocalPosition(p); }, strength, points, randomness, fadeOut, seed)
      .SetTarget(t);
}

}  // namespace mk::Tweens
