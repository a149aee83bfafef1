#pragma once
// The vibration switch: a persistent switch that gives one short vibration
// as feedback each time the player turns it on (restoring it does not).
#include "ui/panels/UIToggle.h"

namespace mk {

class UIVibrate : public UIToggle {
 public:
  static void Describe(Fields<UIVibrate>& f);

 protected:
  void Start() override;
};

}  // namespace mk
