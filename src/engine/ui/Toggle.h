#pragma once
// An on/off switch: a click flips it; its check mark graphic shows while it
// is on; listeners hear every change of state.
#include "engine/ui/Clickable.h"
#include "engine/ui/UiEvent.h"

namespace mk {

class Toggle : public Clickable {
 public:
  Ref<Graphic> graphic;  // the check mark; may be empty
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  // Notifies the listeners when the state changes.
  void SetIsOn(bool on);
  // Restoring a saved state: the check mark follows, nobody is told.
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(const UiPointerEvent&) override;

  static void Describe(Fields<Toggle>& f);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void ShowGraphic();
  bool isOn_ = true;
};

}  // namespace mk
