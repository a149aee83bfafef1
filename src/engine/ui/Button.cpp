#include "engine/ui/Button.h"

#include "engine/content/Describe.h"
#include "engine/ui/UiEventField.h"

namespace mk {

void Button::Describe(Fields<Button>& f) { f.Inherit<Selectable>().Field("onClick", &Button::onClick); }

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerDown(const UiPointerEvent&) {
  if (IsInteractable()) SetPointerDown(true);
}

void Button::OnPointerUp(const UiPointerEvent&) { SetPointerDown(false); }

void Button::OnPointerClick(const UiPointerEvent&) { Press(); }

void Button::OnPointerExit(const UiPointerEvent&) { SetPointerInside(false); }

void Button::OnPointerEnter(const UiPointerEvent&) { SetPointerInside(true); }

}  // namespace mk
