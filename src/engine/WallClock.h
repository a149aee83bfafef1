#pragma once
// Local date and time for rules that follow the player's clock (advert
// pacing, reminders). Headless runs use a simulated clock that advances with
// frame time, so those rules can be tested without sleeping.
#include <chrono>
#include <cstdint>
#include <string>

namespace mk {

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
  // Simulated clock starting at `start`; Advance moves it.
  static void UseSimulated(TimePoint start);
  static void UseReal();
  static bool IsSimulated();
  static void Advance(double seconds);
};

}  // namespace mk
