/*
 * Adds a vibration listener to the persistent switch, after the base Start has restored the saved
 * state without notifying anyone.
 */
#include "ui/panels/UIVibrate.h"

#include "engine/content/Describe.h"
#include "engine/ui/Toggle.h"
#include "platform/Haptics.h"

namespace mk {

void UIVibrate::Describe(Fields<UIVibrate>& f) { f.Inherit<UIToggle>(); }

void UIVibrate::Start() {
  UIToggle::Start();
  OnChangedAction(*this, [](bool on) {
    if (on) Platform::Vibrate();
  });
}

}  // namespace mk
