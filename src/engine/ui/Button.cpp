/*
 * Turns a pointer click, or a direct call to Press, into onClick, and drops it while the button
 * isn't interactable.
 */
#include "engine/ui/Button.h"

#include "engine/content/Describe.h"
#include "engine/ui/UiEventField.h"

namespace mk {

void Button::Describe(Fields<Button>& f) { f.Inherit<Selectable>().Field("onClick", &Button::onClick); }

void Button::Press() {
  if (!IsInteractable()) return;
  onClick.Invoke();
}

void Button::OnPointerClick(const UiPointerEvent&) { Press(); }

}  // namespace mk
