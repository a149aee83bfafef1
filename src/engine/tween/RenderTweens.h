#pragma once
// Ready-made tweens for the world's drawables and the camera. Each dies with
// its target.
#include <glm/vec4.hpp>

#include "engine/tween/Tween.h"

namespace mk {
class Camera;
class SpriteRenderer;
}  // namespace mk

namespace mk::Tweens {

Tween Color(SpriteRenderer& renderer, glm::vec4 end, float duration);
Tween Fade(SpriteRenderer& renderer, float alpha, float duration);
// The camera's orthographic size (half the visible height in world units).
Tween OrthoSize(Camera& camera, float end, float duration);

}  // namespace mk::Tweens
