#pragma once
// Runs a callback once after a delay, or again at a fixed period, as a
// routine hosted on the singleton. Delays are real time: they keep running
// when the game's time scale changes (an advert sets it to 0).
#include <functional>

#include "core/LazySingleton.h"
#include "engine/Routine.h"

namespace mk {

class TimerManager : public LazySingleton<TimerManager> {
 public:
  // Negative: never called. Zero: called in the next frame, never the current one.
  static RoutineHandle DelayCall(float time, std::function<void()> callback, bool isRepeat = false);
  // Nothing happens for an empty handle or when the singleton is gone.
  static void StopDelayCall(RoutineHandle handle);

 private:
  Routine DOAction(float time, std::function<void()> callback, bool isRepeat);
};

}  // namespace mk
