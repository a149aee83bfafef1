#include "engine/Time.h"

#include <algorithm>

#include "engine/Engine.h"

namespace mk {

namespace {
TimeState& State() {
  static TimeState none;
  Engine* e = Engine::Current();
  return e ? e->time() : none;
}
}  // namespace

float Time::deltaTime() { return State().deltaTime; }
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
double Time::time() { return State().time; }
double Time::unscaledTime() { return State().unscaledTime; }
float Time::timeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) { State().timeScale = std::max(0.f, scale); }
float Time::maximumDeltaTime() { return State().maximumDeltaTime; }
void Time::SetMaximumDeltaTime(float seconds) {
  if (seconds > 0) State().maximumDeltaTime = seconds;
}
uint64_t Time::frameCount() { return State().frameCount; }
int Time::targetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { State().targetFrameRate = fps; }

}  // namespace mk
