#pragma once
// The haptic feedback of a won level, given only while the vibration switch
// is on (or when the scene has none). One VibrateManager lives in the main
// scene; Haptic does nothing without one. Main thread only.
#include "engine/Component.h"
#include "engine/content/Fields.h"

namespace mk {

class UIToggle;

class VibrateManager : public Component {
 public:
  Ref<UIToggle> vibrateToggle;  // the vibration switch; may be empty

  static VibrateManager* instance();
  // The "success" pattern, once per won level.
  static void Haptic();

  static void Describe(Fields<VibrateManager>& f);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline Ref<VibrateManager> instance_;
};

}  // namespace mk
