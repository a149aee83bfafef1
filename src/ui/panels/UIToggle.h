#pragma once
// A switch whose state persists: kept in the preferences under the name of
// its scene object (1 on, 0 off), restored when it is created, with one
// indicator object shown while on and another while off. The music, sound
// and vibration switches of the settings panel are these. Main thread only.
#include <functional>

#include "engine/Component.h"
#include "engine/content/Fields.h"

namespace mk {

class GameObject;
class Toggle;

class UIToggle : public Component {
 public:
  Ref<Toggle> toggle;  // empty: the switch on the same object, taken on creation
  bool autoSaveLoad = true;
  Ref<GameObject> toggleOn;   // shown while on
  Ref<GameObject> toggleOff;  // shown while off

  // The switch's state (false without a switch). A switch on a panel that
  // has not been shown yet restores its saved state first, so the managers
  // that read it at start-up see what the player chose.
  bool isOn();
  // Sets the switch, which tells its listeners; the state is stored once this
  // component has first run.
  void SetIsOn(bool on);
  // Adds `action` (taking the new state) to the switch's listeners while `owner` lives.
  virtual void OnChangedAction(const Object& owner, std::function<void(bool)> action);
  // Stores the new state (when autoSaveLoad) and shows its indicator.
  virtual void OnValueChanged(bool isOn);

  // The state of a plain switch, after a UIToggle on its object has restored it.
  static bool StateOf(Toggle& toggle);

  static void Describe(Fields<UIToggle>& f);

 protected:
  void Awake() override;
  void Start() override;
  void ShowIndicators(bool on);

 private:
  void Restore();
  bool restored_ = false;
};

}  // namespace mk
