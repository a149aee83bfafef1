/*
 * Keeps a switch, its saved preference and two indicator objects in step. Creation, reading,
 * setting and adding listeners all go through Restore first, so the stored state is in place
 * whichever happens first. Start then attaches the listener that saves later changes and updates
 * the indicators.
 */
#include "ui/panels/UIToggle.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/content/Describe.h"
#include "engine/ui/Toggle.h"

namespace mk {

void UIToggle::Describe(Fields<UIToggle>& f) {
  f.Field("toggle", &UIToggle::toggle)
      .Field("autoSaveLoad", &UIToggle::autoSaveLoad)
      .Field("toggleOn", &UIToggle::toggleOn)
      .Field("toggleOff", &UIToggle::toggleOff);
}

void UIToggle::Awake() { Restore(); }

// Runs at creation, or earlier when someone reads the switch of a panel that
// has not been activated yet; only once either way.
void UIToggle::Restore() {
  if (restored_) return;
  // Set before the lookup, so an object without a switch warns once and is not searched again.
  restored_ = true;
  if (!toggle) toggle = gameObject().GetComponent<Toggle>();
  Toggle* t = toggle.Get();
  if (!t) {
    log::Warn("[UIToggle] " + gameObject().Path() + " has no switch");
    return;
  }
  if (!autoSaveLoad) return;
  // No listener is attached yet, and none is told: restoring writes nothing.
  int stored = Preferences::Get().GetInt(gameObject().name(), t->isOn() ? 1 : 0);
  // With nothing stored the switch keeps its present state; a stored number other than 1 means
  // off.
  t->SetIsOnWithoutNotify(stored == 1);
}

void UIToggle::Start() {
  Restore();
  Toggle* t = toggle.Get();
  if (!t) return;
  t->onValueChanged.AddListener(*this, [this](bool on) { OnValueChanged(on); });
  // The listener hears only later changes, so the indicators need this first update.
  ShowIndicators(t->isOn());
}

bool UIToggle::isOn() {
  Restore();
  Toggle* t = toggle.Get();
  return t && t->isOn();
}

void UIToggle::SetIsOn(bool on) {
  Restore();
  if (Toggle* t = toggle.Get()) t->SetIsOn(on);
}

void UIToggle::OnChangedAction(const Object& owner, std::function<void(bool)> action) {
  Restore();
  Toggle* t = toggle.Get();
  if (t && action) t->onValueChanged.AddListener(owner, std::move(action));
}

void UIToggle::OnValueChanged(bool on) {
  const std::string& key = gameObject().name();
  if (autoSaveLoad) {
    Preferences& prefs = Preferences::Get();
    prefs.SetInt(key, on ? 1 : 0);
    prefs.Save();
  }
  ShowIndicators(on);
  log::Info("[UIToggle] " + key + (on ? " True" : " False"));
}

void UIToggle::ShowIndicators(bool on) {
  if (GameObject* o = toggleOn.Get()) o->SetActive(on);
  if (GameObject* o = toggleOff.Get()) o->SetActive(!on);
}

// Only components on the switch's own object are considered. One with no switch assigned counts
// too, because its Restore will take the switch found there.
bool UIToggle::StateOf(Toggle& toggle) {
  for (UIToggle* u : toggle.gameObject().GetComponents<UIToggle>())
    if (u->toggle == &toggle || !u->toggle) u->Restore();
  return toggle.isOn();
}

}  // namespace mk
