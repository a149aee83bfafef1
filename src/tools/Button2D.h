#pragma once
// A button in the world: pressing its object (it needs a 2D collider) runs
// the calls configured in content.
#include "engine/Component.h"
#include "engine/content/Fields.h"
#include "engine/input/PointerEvents.h"
#include "engine/ui/UiEvent.h"

namespace mk {

class Button2D : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  UiEvent<> action;

  void OnPointerDown(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;

  static void Describe(Fields<Button2D>& f);

 protected:
  void Start() override;
};

}  // namespace mk
