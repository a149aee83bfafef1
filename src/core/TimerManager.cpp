/*
 * Starts delayed calls as routines on the singleton, tied to an owner object, and stops them by
 * handle.
 */
#include "core/TimerManager.h"

#include <cassert>

namespace mk {

RoutineHandle TimerManager::DelayCall(const Object* owner, float time, std::function<void()> callback,
                                      bool isRepeat) {
  assert(owner && "a delayed call needs the object it works for");
  if (!owner) return {};
  TimerManager* self = Instance();
  if (!self) return {};
  return self->StartRoutine(self->DOAction(time, std::move(callback), isRepeat), *owner);
}

void TimerManager::StopDelayCall(RoutineHandle handle) {
  // Checking HasInstance first keeps a stop request from creating the singleton.
  if (!handle || !HasInstance()) return;
  Instance()->StopRoutine(handle);
}

Routine TimerManager::DOAction(float time, std::function<void()> callback, bool isRepeat) {
  if (time < 0) co_return;
  if (time == 0) co_await WaitForEndOfFrame{};
  // The wait restarts after each callback; a time of 2 with isRepeat fires at about 2, 4 and 6 s.
  do {
    co_await WaitForSecondsRealtime(time);
    if (callback) callback();
  } while (isRepeat);
}

}  // namespace mk
