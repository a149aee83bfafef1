/*
 * Counts down in one-second steps, showing a number that gives way to a bell. TimerStart paces the
 * count and hands each value to SetTime, which switches text and bell in opposite directions.
 */
#include "tools/TimerGamePlay.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/content/Describe.h"
#include "engine/ui/TextMesh.h"

namespace mk {

void TimerGamePlay::Describe(Fields<TimerGamePlay>& f) {
  f.Field("bell", &TimerGamePlay::bell).Field("text", &TimerGamePlay::text).Field("number", &TimerGamePlay::number);
}

void TimerGamePlay::SetTime(int32_t n) {
  if (TextMesh* label = text.Get()) {
    label->text = std::to_string(n);
    label->gameObject().SetActive(n > 0);
  } else if (!warnedText_) {
    warnedText_ = true;
    log::Warn("[TimerGamePlay] " + gameObject().Path() + " has no text to show the countdown");
  }
  if (GameObject* b = bell.Get()) {
    b->SetActive(n <= 0);
  } else if (!warnedBell_) {
    warnedBell_ = true;
    log::Warn("[TimerGamePlay] " + gameObject().Path() + " has no bell");
  }
}

Routine TimerGamePlay::TimerStart() {
  // The routine may run on another host; it stops touching the timer once the timer is gone.
  Ref<TimerGamePlay> self(this);
  // The timer is checked again after each wait, before number is read. Starting from 3, SetTime
  // gets 3, 2, 1 and 0, and number ends at -1, so another run needs it set again.
  while (self && self->number >= 0) {
    self->SetTime(self->number);
    --self->number;
    co_await WaitForSeconds(1);
  }
}

}  // namespace mk
