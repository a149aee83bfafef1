#pragma once
// A push button. A click is a release over the same button that was
// pressed, while it is interactable (its own flag and every opacity group
// around it).
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiPointerHandler.h"

namespace mk {

class Button : public Selectable, public UiPointerHandler {
 public:
  UiEvent<> onClick;

  // Clicks as the player would: nothing happens when not interactable.
  void Press();

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const UiPointerEvent&) override;
  void OnPointerUp(const UiPointerEvent&) override;
  void OnPointerClick(const UiPointerEvent&) override;
  void OnPointerExit(const UiPointerEvent&) override;
  void OnPointerEnter(const UiPointerEvent&) override;

  static void Describe(Fields<Button>& f);
};

}  // namespace mk
