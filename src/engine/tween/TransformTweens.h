#pragma once
// Ready-made tweens of a transform. Each is bound to the transform
// (KillTarget(&transform) finds it) and ends quietly when its object is
// destroyed. Positions and rotations are world ones unless named Local.
#include <glm/vec3.hpp>

#include "engine/tween/Tween.h"

namespace mk {

class Transform;

namespace Tweens {

Tween Move(Transform& transform, glm::vec3 end, float duration);
Tween MoveX(Transform& transform, float end, float duration);
Tween MoveY(Transform& transform, float end, float duration);
Tween MoveZ(Transform& transform, float end, float duration);
Tween LocalMove(Transform& transform, glm::vec3 end, float duration);
Tween LocalMoveX(Transform& transform, float end, float duration);
Tween LocalMoveY(Transform& transform, float end, float duration);
Tween LocalMoveZ(Transform& transform, float end, float duration);
Tween Scale(Transform& transform, glm::vec3 end, float duration);
Tween Scale(Transform& transform, float uniformEnd, float duration);
// Degrees about z, turning the short way (at most half a turn); with
// SetRelative the angle is a turn of that many degrees instead.
Tween RotateZ(Transform& transform, float endDegrees, float duration);
Tween LocalRotateZ(Transform& transform, float endDegrees, float duration);
// Shakes the local position in x and y and ends where it began: `vibrato`
// swings per second, each up to `randomness` degrees off the opposite of the
// one before, `strength` world units far, shrinking to nothing with `fadeOut`.
// The tween's ease shapes each swing. Repeatable after Random::Seed.
Tween ShakePosition(Transform& transform, float duration, float strength = 1.f, int vibrato = 10,
                    float randomness = 90.f, bool fadeOut = true);

}  // namespace Tweens
}  // namespace mk
