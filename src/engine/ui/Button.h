#pragma once
// A push button. A click is a release over the same button that was
// pressed, while it is interactable (its own flag and every opacity group
// around it).
#include "engine/ui/Clickable.h"
#include "engine/ui/UiEvent.h"

namespace mk {

class Button : public Clickable {
 public:
  UiEvent<> onClick;

  // Clicks as the player would: nothing happens when not interactable.
  void Press();

  void OnPointerClick(const UiPointerEvent&) override;

  static void Describe(Fields<Button>& f);
};

}  // namespace mk
