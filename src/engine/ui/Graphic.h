#pragma once
// Base of everything a canvas draws (images, text labels): a colour, a
// layout rectangle and whether it takes touches.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/content/Fields.h"

namespace mk {

class Canvas;
class RectTransform;
struct UiDrawContext;

class Graphic : public Component {
 public:
  glm::vec4 color{1.f, 1.f, 1.f, 1.f};  // straight alpha
  // Whether touches stop here. Off for decoration that must not hide the
  // button below it.
  bool raycastTarget = true;

  // The element's layout rectangle; added to the object when it has none.
  RectTransform& rectTransform();
  Canvas* canvas();

  // Set by controls and not saved: a button's transition tint multiplies the
  // colour; a switch fades its check mark through the extra alpha.
  glm::vec4 tint() const { return tint_; }
  void SetTint(glm::vec4 tint) { tint_ = tint; }
  float extraAlpha() const { return extraAlpha_; }
  void SetExtraAlpha(float alpha) { extraAlpha_ = alpha; }
  // colour x tint, alpha times the extra alpha and `groupAlpha`.
  glm::vec4 DrawColor(float groupAlpha) const;

  // Called by the canvas while it builds draw commands, in hierarchy order.
  virtual void AppendDrawCommands(const UiDrawContext& ctx) = 0;
  // Whether a point in local space hits the graphic (default: inside the rectangle).
  virtual bool RaycastLocal(glm::vec2 localPoint);

  static void Describe(Fields<Graphic>& f);

 protected:
  void Awake() override;

 private:
  Ref<RectTransform> rect_;
  glm::vec4 tint_{1.f};
  float extraAlpha_ = 1.f;
};

}  // namespace mk
