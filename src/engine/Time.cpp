/*
 * Reads and sets the clocks of whichever engine is current, looked up again on each call, so a
 * change of engine shows at once and no state is kept here.
 */
#include "engine/Time.h"

#include <algorithm>

#include "engine/Engine.h"

namespace mk {

namespace {
// Without an engine the clocks read as at the start of a run and setters do nothing.
const TimeState kNoEngine{};

const TimeState& Read() {
  Engine* e = Engine::Current();
  return e ? e->time() : kNoEngine;
}

TimeState* Write() {
  Engine* e = Engine::Current();
  return e ? &e->time() : nullptr;
}
}  // namespace

float Time::deltaTime() { return Read().deltaTime; }
float Time::unscaledDeltaTime() { return Read().unscaledDeltaTime; }
double Time::time() { return Read().time; }
double Time::unscaledTime() { return Read().unscaledTime; }
float Time::timeScale() { return Read().timeScale; }
// A negative scale becomes 0, and so does NaN, because std::max returns its first argument when
// the comparison fails.
void Time::SetTimeScale(float scale) {
  if (TimeState* t = Write()) t->timeScale = std::max(0.f, scale);
}
float Time::maximumDeltaTime() { return Read().maximumDeltaTime; }
// Zero, a negative value or NaN leaves the previous limit in place.
void Time::SetMaximumDeltaTime(float seconds) {
  if (TimeState* t = Write(); t && seconds > 0) t->maximumDeltaTime = seconds;
}
uint64_t Time::frameCount() { return Read().frameCount; }
int Time::targetFrameRate() { return Read().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) {
  if (TimeState* t = Write()) t->targetFrameRate = fps;
}

}  // namespace mk
