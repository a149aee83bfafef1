/*
 * Keeps the pressed state from two flags, pointer down and pointer inside, and shows it as a tint
 * on the target graphic. Derived controls report the pointer through the two setters, and each of
 * them reapplies the tint through UpdateTransition.
 */
#include "engine/ui/Selectable.h"

#include "engine/GameObject.h"
#include "engine/content/Describe.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace mk {

template <>
struct EnumNames<SelectableTransition> {
  static std::vector<std::pair<std::string_view, SelectableTransition>> Get() {
    return {{"None", SelectableTransition::None}, {"ColorTint", SelectableTransition::ColorTint}};
  }
};

void ColorBlock::Describe(Fields<ColorBlock>& f) {
  f.Field("normalColor", &ColorBlock::normalColor)
      .Field("pressedColor", &ColorBlock::pressedColor)
      .Field("disabledColor", &ColorBlock::disabledColor)
      .Field("colorMultiplier", &ColorBlock::colorMultiplier);
}

void Selectable::Describe(Fields<Selectable>& f) {
  f.Field("interactable", &Selectable::interactable)
      .Field("transition", &Selectable::transition)
      .Field("targetGraphic", &Selectable::targetGraphic)
      .Field("colors", &Selectable::colors);
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = Ref<Graphic>(gameObject().GetComponent<Graphic>());
  UpdateTransition();
}

void Selectable::OnDisable() {
  pointerDown_ = false;
  pointerInside_ = false;
  // UpdateTransition does nothing on a disabled control, so the tint is put back to neutral white
  // here.
  if (Graphic* g = targetGraphic.Get(); g && transition == SelectableTransition::ColorTint) g->SetTint(glm::vec4(1.f));
}

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::StateOf(gameObject()).interactable;
}

void Selectable::UpdateTransition() {
  // Code may add the image after the control; take it once it is there.
  if (!targetGraphic) targetGraphic = Ref<Graphic>(gameObject().GetComponent<Graphic>());
  Graphic* g = targetGraphic.Get();
  if (!g || transition != SelectableTransition::ColorTint || !isActiveAndEnabled()) return;
  // Disabled is tested first and so wins over pressed.
  const glm::vec4& c = !IsInteractable() ? colors.disabledColor
                       : isPressed()     ? colors.pressedColor
                                         : colors.normalColor;
  // The multiplier scales alpha as well: a disabled alpha of 0.5 times 2 gives 1.
  g->SetTint(c * colors.colorMultiplier);
}

void Selectable::SetPointerDown(bool down) {
  pointerDown_ = down;
  // A press starts over the control, so it counts as inside at once; a release clears both flags.
  pointerInside_ = down;
  UpdateTransition();
}

void Selectable::SetPointerInside(bool inside) {
  // Leaving keeps pointerDown_, so sliding back in shows the control pressed again.
  pointerInside_ = inside;
  UpdateTransition();
}

}  // namespace mk
