/*
 * Keeps an optional simulated clock per engine and answers time queries from it, or from the
 * system clock when there is no engine or simulation is off. UseSimulated arms the clock, Advance
 * adds frame time to it, and Now reads it back; LocalNow and ToLocal only turn such a time point
 * into calendar fields.
 */
#include "engine/WallClock.h"

#include <ctime>
#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace mk {

namespace {
struct SimulatedClock : EngineModule {
  bool simulated = false;
  WallClock::TimePoint start{};
  double seconds = 0;  // accumulated in double so many small steps do not drift
};
}  // namespace

std::string LocalDateTime::ToString() const {
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", year, month, day, hour, minute, second);
}

WallClock::TimePoint WallClock::Now() {
  const SimulatedClock* c = Engine::FindCurrentModule<SimulatedClock>();
  if (!c || !c->simulated) return std::chrono::system_clock::now();
  // The total is rounded to clock ticks on each read, not on each step, so rounding errors never
  // add up.
  return c->start + std::chrono::round<std::chrono::system_clock::duration>(std::chrono::duration<double>(c->seconds));
}

LocalDateTime WallClock::ToLocal(TimePoint t) {
  std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  // tm stops at whole seconds, so milliseconds come from the time point: 1500 ms since the epoch
  // gives 500.
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count() % 1000;
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, static_cast<int>(ms)};
}

LocalDateTime WallClock::LocalNow() { return ToLocal(Now()); }

void WallClock::UseSimulated(TimePoint start) {
  SimulatedClock* c = Engine::CurrentModule<SimulatedClock>();
  if (!c) {
    log::Error("[Engine] no engine is running; the wall clock stays real");
    return;
  }
  c->simulated = true;
  c->start = start;
  // A repeated call restarts from the new start, dropping the time accumulated so far.
  c->seconds = 0;
}

void WallClock::UseReal() {
  if (SimulatedClock* c = Engine::FindCurrentModule<SimulatedClock>()) c->simulated = false;
}

bool WallClock::IsSimulated() {
  const SimulatedClock* c = Engine::FindCurrentModule<SimulatedClock>();
  return c && c->simulated;
}

void WallClock::Advance(Engine& engine, double seconds) {
  if (SimulatedClock* c = engine.FindModule<SimulatedClock>(); c && c->simulated) c->seconds += seconds;
}

}  // namespace mk
