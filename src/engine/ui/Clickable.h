#pragma once
// A control that is clicked (buttons, switches): the pressed-state
// bookkeeping they share; each says what its click does.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiPointerHandler.h"

namespace mk {

class Clickable : public Selectable, public UiPointerHandler {
 public:
  bool HandlesPress() const override { return true; }
  void OnPointerDown(const UiPointerEvent&) override {
    if (IsInteractable()) SetPointerDown(true);
  }
  void OnPointerUp(const UiPointerEvent&) override { SetPointerDown(false); }
  void OnPointerExit(const UiPointerEvent&) override { SetPointerInside(false); }
  void OnPointerEnter(const UiPointerEvent&) override { SetPointerInside(true); }
};

}  // namespace mk
