/*
 * Gives drawn elements a layout rectangle, found or added on first use and then cached, and blends
 * their colour with the tint and alpha set by controls.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/content/Describe.h"
#include "engine/ui/RectTransform.h"

namespace mk {

void Graphic::Describe(Fields<Graphic>& f) {
  f.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::Awake() { rectTransform(); }

RectTransform& Graphic::rectTransform() {
  if (RectTransform* r = rect_.Get()) return *r;
  RectTransform* r = gameObject().GetComponent<RectTransform>();
  if (!r) r = gameObject().AddComponent<RectTransform>();
  rect_ = Ref<RectTransform>(r);
  return *r;
}

Canvas* Graphic::canvas() { return rectTransform().canvas(); }

glm::vec4 Graphic::DrawColor(float groupAlpha) const {
  glm::vec4 c = color * tint_;
  // Alpha 0.8 with tint alpha 0.5, extra alpha 1 and group alpha 0.5 gives 0.2.
  c.a *= extraAlpha_ * groupAlpha;
  return c;
}

bool Graphic::RaycastLocal(glm::vec2 localPoint) { return rectTransform().rect().Contains(localPoint); }

}  // namespace mk
