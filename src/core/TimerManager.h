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
  // The call ends with `owner`: once it is destroyed the callback never runs
  // again (an inactive owner still gets it). Negative time: never called.
  // Zero: called in the next frame, never the current one.
  static RoutineHandle DelayCall(const Object* owner, float time, std::function<void()> callback,
                                 bool isRepeat = false);
  // Stops a delayed call; any other routine's handle, an empty handle or a
  // gone singleton changes nothing.
  static void StopDelayCall(RoutineHandle handle);

 private:
  Routine DOAction(float time, std::function<void()> callback, bool isRepeat);
};

}  // namespace mk
