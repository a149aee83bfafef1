#pragma once
// Local date and time for rules that follow the player's clock (advert
// pacing, reminders). Headless runs use a simulated clock that advances with
// frame time, so those rules can be tested without sleeping. The choice and
// the simulated time belong to the current engine; without one the clock is real.
#include <chrono>
#include <cstdint>
#include <string>

namespace mk {

class Engine;

struct LocalDateTime {
  int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0, millisecond = 0;
  std::string ToString() const;  // "2026-12-23 10:06:33"
};

class WallClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // Real clock by default.
  static TimePoint Now();
  static LocalDateTime LocalNow();
  static LocalDateTime ToLocal(TimePoint t);
  // Simulated clock starting at `start`; the engine's frames move it.
  static void UseSimulated(TimePoint start);
  static void UseReal();
  static bool IsSimulated();
  // Called by `engine`'s frame with its real delta.
  static void Advance(Engine& engine, double seconds);
};

}  // namespace mk
