/*
 * Keeps an on/off state and mirrors it in the extra alpha of the check mark. The setters, Awake
 * and OnEnable all go through ShowGraphic, which brings the mark in line with a state loaded
 * straight into the field.
 */
#include "engine/ui/Toggle.h"

#include "engine/content/Describe.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiEventField.h"

namespace mk {

void Toggle::Describe(Fields<Toggle>& f) {
  f.Inherit<Selectable>()
      .Field("graphic", &Toggle::graphic)
      .Field("isOn", &Toggle::isOn_)
      .Field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::Awake() {
  Selectable::Awake();
  ShowGraphic();
}

void Toggle::OnEnable() { ShowGraphic(); }

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  // The mark and state are updated before the listeners run, so a listener reads the new state.
  ShowGraphic();
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetExtraAlpha(isOn_ ? 1.f : 0.f);
}

void Toggle::OnPointerClick(const UiPointerEvent&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

}  // namespace mk
