#include "engine/WallClock.h"

#include <ctime>
#include <fmt/format.h>

namespace mk {

namespace {
bool simulated = false;
WallClock::TimePoint simulatedStart{};
double simulatedSeconds = 0;  // accumulated in double so many small steps do not drift
}  // namespace

std::string LocalDateTime::ToString() const {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

WallClock::TimePoint WallClock::Now() {
  if (!simulated) return std::chrono::system_clock::now();
  return simulatedStart + std::chrono::round<std::chrono::system_clock::duration>(
                              std::chrono::duration<double>(simulatedSeconds));
}

LocalDateTime WallClock::ToLocal(TimePoint t) {
  std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms)};
}

LocalDateTime WallClock::LocalNow() { return ToLocal(Now()); }

void WallClock::UseSimulated(TimePoint start) {
  simulated = true;
  simulatedStart = start;
  simulatedSeconds = 0;
}

void WallClock::UseReal() { simulated = false; }
bool WallClock::IsSimulated() { return simulated; }

void WallClock::Advance(double seconds) {
  if (simulated) simulatedSeconds += seconds;
}

}  // namespace mk
