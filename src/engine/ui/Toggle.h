#pragma once
// An on/off switch: a click flips it; its check mark graphic shows while it
// is on; listeners hear every change of state.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiPointerHandler.h"

namespace mk {

class Toggle : public Selectable, public UiPointerHandler {
 public:
  Ref<Graphic> graphic;  // the check mark; may be empty
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Notifies the listeners when the state changes.
  void SetIsOn(bool on);
  // Restoring a saved state: the check mark follows, nobody is told.
  void SetIsOnWithoutNotify(bool on);

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const UiPointerEvent&) override;
  void OnPointerUp(const UiPointerEvent&) override;
  void OnPointerClick(const UiPointerEvent&) override;
  void OnPointerExit(const UiPointerEvent&) override;
  void OnPointerEnter(const UiPointerEvent&) override;

  static void Describe(Fields<Toggle>& f);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void ShowGraphic();
  bool isOn_ = true;
};

}  // namespace mk
