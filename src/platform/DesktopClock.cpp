// The simulated device clock: the settings' start time (else the machine's
// clock, itself simulated in headless runs) moved on by run time, with the
// settings' jumps — a clock set back, a clock set to another day.
#include "engine/WallClock.h"
#include "platform/Clock.h"
#include "platform/detail/SimulatorHub.h"

namespace mk::detail {

namespace {

class DesktopClock final : public IClock {
 public:
  explicit DesktopClock(SimulatorHub& hub) : hub_(hub) {}

  TimePoint Now() override {
    const double t = hub_.Now();
    Duration offset{};
    for (const ClockJump& jump : hub_.settings().clockJumps) {
      if (jump.at > t + 1e-9) break;
      if (jump.by) offset += Seconds(*jump.by);
      else if (jump.to) offset = *jump.to - Base(jump.at, t);
    }
    return Base(t, t) + offset;
  }

 private:
  using Duration = TimePoint::duration;
  static Duration Seconds(double s) {
    return std::chrono::round<Duration>(std::chrono::duration<double>(s));
  }
  // The clock without jumps at run time `at`, read at run time `now`.
  TimePoint Base(double at, double now) const {
    if (const auto& start = hub_.settings().clockStart) return *start + Seconds(at);
    return WallClock::Now() - Seconds(now - at);
  }
  SimulatorHub& hub_;
};

}  // namespace

std::unique_ptr<IClock> MakeDesktopClock(SimulatorHub& hub) { return std::make_unique<DesktopClock>(hub); }

}  // namespace mk::detail
