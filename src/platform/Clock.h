#pragma once
// The wall clock the game reads (advert pacing, reminders): UTC instants,
// turned into the device's local calendar time by LocalTime.h. On a desktop
// the simulator decides it (a start time, a time zone, jumps); tests install
// a FakeClock. Main thread.
#include <chrono>
#include <memory>

namespace mk {

class IClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  virtual ~IClock() = default;
  virtual TimePoint Now() = 0;
};

namespace Platform {
IClock& Clock();
// Null goes back to the simulated device clock.
void SetClock(std::unique_ptr<IClock> impl);
}  // namespace Platform

// Test fake: stands still until told to move (or set back).
class FakeClock : public IClock {
 public:
  TimePoint now{};
  TimePoint Now() override { return now; }
  void Advance(double seconds) {
    now += std::chrono::duration_cast<TimePoint::duration>(std::chrono::duration<double>(seconds));
  }
};

}  // namespace mk
