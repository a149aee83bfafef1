/*
 * Checks two services that move with the engine's frames: actions queued from a worker thread, and
 * a wall clock that can be simulated.
 */
#include <thread>

#include "EngineFixture.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/Time.h"
#include "engine/WallClock.h"

namespace mk::test {
namespace {

using Services = EngineTest;

TEST_F(Services, WorkerActionsRunOnTheMainThreadDuringTheNextFrame) {
  std::thread::id mainId = std::this_thread::get_id();
  std::thread::id ranOn;
  uint64_t frame = 0;
  std::thread worker([&] {
    MainThreadDispatcher::Enqueue([&] {
      ranOn = std::this_thread::get_id();
      frame = Time::frameCount();
    });
  });
  // Joining first makes sure the action is queued and rules out a race on frame, so the 0 below
  // means that Enqueue did not run it.
  worker.join();
  EXPECT_EQ(frame, 0u);
  Frames(1);
  EXPECT_EQ(ranOn, mainId);
  EXPECT_EQ(frame, 1u);
  EXPECT_EQ(MainThreadDispatcher::Pending(), 0u);
}

TEST_F(Services, SimulatedWallClockAdvancesWithRealFrameTimeNotGameTime) {
  auto start = std::chrono::system_clock::from_time_t(1766484000);  // fixed instant
  WallClock::UseSimulated(start);
  Time::SetTimeScale(0);
  Seconds(90);
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(WallClock::Now() - start).count(), 90);
  // The simulated clock came from a static call, so the test itself switches back to the real one.
  WallClock::UseReal();
}

}  // namespace
}  // namespace mk::test
