/*
 * Each builder gives To a getter, a setter, an end value and a duration, then ties the tween to
 * the element with SetTarget. The lambdas hold the element by reference, so a tween must not
 * outlive it; a builder added here needs SetTarget too.
 */
#include "engine/ui/UiTweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace mk::Tweens {

// Writes alpha as well, so a Fade running on the same graphic would compete with it.
Tween Color(Graphic& g, glm::vec4 end, float duration) {
  return To([&g] { return g.color; }, [&g](glm::vec4 c) { g.color = c; }, end, duration).SetTarget(g);
}

Tween Fade(Graphic& g, float alpha, float duration) {
  return To([&g] { return g.color.a; }, [&g](float a) { g.color.a = a; }, alpha, duration).SetTarget(g);
}

Tween Fade(CanvasGroup& c, float alpha, float duration) {
  return To([&c] { return c.alpha; }, [&c](float a) { c.alpha = a; }, alpha, duration).SetTarget(c);
}

Tween AnchorPos(RectTransform& r, glm::vec2 end, float duration) {
  return To([&r] { return r.anchoredPosition; }, [&r](glm::vec2 p) { r.anchoredPosition = p; }, end, duration)
      .SetTarget(r);
}

// Leaves y alone, so it can run beside AnchorPosY with another duration.
Tween AnchorPosX(RectTransform& r, float end, float duration) {
  return To([&r] { return r.anchoredPosition.x; }, [&r](float x) { r.anchoredPosition.x = x; }, end, duration)
      .SetTarget(r);
}

Tween AnchorPosY(RectTransform& r, float end, float duration) {
  return To([&r] { return r.anchoredPosition.y; }, [&r](float y) { r.anchoredPosition.y = y; }, end, duration)
      .SetTarget(r);
}

}  // namespace mk::Tweens
