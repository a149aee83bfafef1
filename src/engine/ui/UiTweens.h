#pragma once
// Ready-made tweens for UI elements: graphic (image, text) colour and alpha,
// opacity-group alpha and layout-rectangle anchored position. Each dies with
// its target.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/Tween.h"

namespace mk {
class CanvasGroup;
class Graphic;
class RectTransform;
}  // namespace mk

namespace mk::Tweens {

Tween Color(Graphic& graphic, glm::vec4 end, float duration);
Tween Fade(Graphic& graphic, float alpha, float duration);
Tween Fade(CanvasGroup& group, float alpha, float duration);
Tween AnchorPos(RectTransform& rect, glm::vec2 end, float duration);
Tween AnchorPosX(RectTransform& rect, float end, float duration);
Tween AnchorPosY(RectTransform& rect, float end, float duration);

}  // namespace mk::Tweens
