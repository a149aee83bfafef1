#pragma once
// The countdown of an automatic step: a number in world-space text, one a
// second, then a bell.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/content/Fields.h"

namespace mk {

class TextMesh;

class TimerGamePlay : public Component {
 public:
  Ref<GameObject> bell;  // shown when the count reaches 0
  Ref<TextMesh> text;    // shows the number
  int32_t number = 3;    // the next number to show; counts down and is not restored

  // Shows `number` ... 0 one second (game time) apart and ends one second
  // after the bell: 4 s with the default 3; at once when `number` is below 0.
  // Start it on any component and wait for it; it ends quietly if the timer goes.
  Routine TimerStart();
  // The text shows `n` and is visible when n > 0; the bell is visible when n <= 0.
  void SetTime(int32_t n);

  static void Describe(Fields<TimerGamePlay>& f);

 private:
  bool warnedBell_ = false;
  bool warnedText_ = false;
};

}  // namespace mk
