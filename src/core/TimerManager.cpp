#include "core/TimerManager.h"

namespace mk {

RoutineHandle TimerManager::DelayCall(float time, std::function<void()> callback, bool isRepeat) {
  TimerManager* self = Instance();
  if (!self) return {};
  return self->StartRoutine(self->DOAction(time, std::move(callback), isRepeat));
}

void TimerManager::StopDelayCall(RoutineHandle handle) {
  if (!handle || !HasInstance()) return;
  Instance()->StopRoutine(handle);
}

Routine TimerManager::DOAction(float time, std::function<void()> callback, bool isRepeat) {
  if (time < 0) co_return;
  if (time == 0) co_await WaitForEndOfFrame{};
  do {
    co_await WaitForSecondsRealtime(time);
    if (callback) callback();
  } while (isRepeat);
}

}  // namespace mk
