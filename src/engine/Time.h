#pragma once
// Game clocks of the running engine: scaled and unscaled delta and elapsed
// time, the time scale (a full-screen advert sets it to 0) and the frame count.
#include <cstdint>

namespace mk {

struct TimeState {
  double time = 0;          // scaled seconds since start
  double unscaledTime = 0;  // real seconds since start
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  // Longest game-time step of one frame: a stall (a dragged window, an app
  // in the background) must not jump the game forward. Real time is never cut.
  float maximumDeltaTime = 0.1f;
  uint64_t frameCount = 0;
  int targetFrameRate = -1;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static double time();
  static double unscaledTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float maximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  static uint64_t frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace mk
