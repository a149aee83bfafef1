/*
 * Sends the haptic pulse through the platform when the live manager's switch allows it.
 */
#include "audio/VibrateManager.h"

#include "engine/content/Describe.h"
#include "platform/Haptics.h"
#include "ui/panels/UIToggle.h"

namespace mk {

void VibrateManager::Describe(Fields<VibrateManager>& f) { f.Field("vibrateToggle", &VibrateManager::vibrateToggle); }

VibrateManager* VibrateManager::instance() { return instance_.Get(); }

void VibrateManager::Awake() { instance_ = Ref<VibrateManager>(this); }

void VibrateManager::OnDestroy() {
  // A manager that awoke later stays registered.
  if (instance_.Get() == this) instance_.Reset();
}

void VibrateManager::Haptic() {
  VibrateManager* m = instance_.Get();
  if (!m) return;
  UIToggle* t = m->vibrateToggle.Get();
  // A missing toggle counts as on, so only a toggle that is off keeps the device still.
  if (!t || t->isOn()) Platform::PlayHaptic("success");
}

}  // namespace mk
