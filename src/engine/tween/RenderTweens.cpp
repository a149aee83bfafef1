/*
 * Builds tweens that read and write a sprite's colour or a camera's size through lambdas. The
 * lambdas hold plain references, so SetTarget is what stops them running once the object is
 * destroyed.
 */
#include "engine/tween/RenderTweens.h"

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace mk::Tweens {

Tween Color(SpriteRenderer& r, glm::vec4 end, float duration) {
  return To([&r] { return r.color; }, [&r](glm::vec4 c) { r.color = c; }, end, duration).SetTarget(r);
}

// Touches alpha alone, so other code may change the remaining channels meanwhile.
Tween Fade(SpriteRenderer& r, float alpha, float duration) {
  return To([&r] { return r.color.a; }, [&r](float a) { r.color.a = a; }, alpha, duration).SetTarget(r);
}

Tween OrthoSize(Camera& c, float end, float duration) {
  return To([&c] { return c.orthographicSize; }, [&c](float s) { c.orthographicSize = s; }, end, duration)
      .SetTarget(c);
}

}  // namespace mk::Tweens
