/*
 * Checks when coroutines started on a component resume and what ends them. Host's routines push
 * the current frame number as they run, the tests advance the engine with Frames, Seconds or
 * Frame, and the marks then tell in which frame each wait ended. The count is 0 until the first
 * frame runs, so a mark of 0 comes from StartRoutine itself.
 */
#include <vector>

#include "EngineFixture.h"
#include "engine/Component.h"
#include "engine/Time.h"

namespace mk::test {
namespace {

class Host : public Component {
 public:
  std::vector<uint64_t> marks;  // frame numbers at which the routine stepped
  Routine Steps(int n) {
    for (int i = 0; i < n; ++i) {
      marks.push_back(Time::frameCount());
      co_await NextFrame{};
    }
    marks.push_back(Time::frameCount());
  }
  Routine GameWait(double s) {
    co_await WaitForSeconds(s);
    marks.push_back(Time::frameCount());
  }
  Routine RealWait(double s) {
    co_await WaitForSecondsRealtime(s);
    marks.push_back(Time::frameCount());
  }
  Routine Parent() {
    RoutineHandle child = StartRoutine(Steps(2));
    co_await child;
    // The 1000 tells the parent's mark from the child's, since both can fall in the same frame.
    marks.push_back(1000 + Time::frameCount());
  }
  bool flag = false;
  Routine Until() {
    // The lambda reads flag through this, so a test ends the wait by setting the member from
    // outside.
    co_await WaitUntil{[this] { return flag; }};
    marks.push_back(Time::frameCount());
  }
  Routine EndOfFrame() {
    co_await WaitForEndOfFrame{};
    marks.push_back(Time::frameCount());
  }
};

class Routines : public EngineTest {
 protected:
  // Runs as a member initialiser, before SetUp, so Create has to work as soon as the base class is
  // constructed.
  Host* host = Create("host")->AddComponent<Host>();
};

TEST_F(Routines, StartsEagerlyAndStepsOncePerFrame) {
  host->StartRoutine(host->Steps(2));
  EXPECT_EQ(host->marks, (std::vector<uint64_t>{0}));  // ran to its first wait
  Frames(3);
  EXPECT_EQ(host->marks, (std::vector<uint64_t>{0, 1, 2}));
  EXPECT_EQ(engine->RoutineCount(), 0u);
}

TEST_F(Routines, GameTimeFreezesAtScaleZeroRealTimeDoesNot) {
  Time::SetTimeScale(0);
  host->StartRoutine(host->GameWait(1.0));
  host->StartRoutine(host->RealWait(1.0));
  // These are 120 frames of 1/60 s: the real-time wait ends at frame 60, while the game-time wait
  // gains nothing.
  Seconds(2);
  EXPECT_EQ(host->marks, (std::vector<uint64_t>{60}));
  Time::SetTimeScale(2);
  // 30 more frames at scale 2 add the whole 1.0 s of game time, hence the mark at frame 150.
  Seconds(0.5);
  EXPECT_EQ(host->marks, (std::vector<uint64_t>{60, 150}));
}

TEST_F(Routines, AStallCountsInFullForRealTimeAndIsCappedForGameTime) {
  host->StartRoutine(host->GameWait(2.0));
  host->StartRoutine(host->RealWait(2.0));
  Frames(1);
  engine->Frame(3.0);  // the window was dragged for three seconds
  // Real time is now past 2 s, but game time has grown only by kStep plus the cap, so GameWait is
  // still pending.
  EXPECT_EQ(host->marks, (std::vector<uint64_t>{2}));
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 3.f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime());
  EXPECT_NEAR(Time::unscaledTime(), kStep + 3.0, 1e-9);
  EXPECT_NEAR(Time::time(), kStep + Time::maximumDeltaTime(), 1e-6);
  Time::SetTimeScale(0.5f);
  engine->Frame(1.0);  // the cap applies to the real part; the scale comes on top
  EXPECT_FLOAT_EQ(Time::deltaTime(), Time::maximumDeltaTime() * 0.5f);
}

TEST_F(Routines, WaitsForAnotherRoutineConditionAndEndOfFrame) {
  host->StartRoutine(host->Parent());
  host->StartRoutine(host->Until());
  Frames(3);
  // The child ends in frame 2 and the parent resumes in that same frame, giving 2 and then 1002.
  EXPECT_EQ(host->marks, (std::vector<uint64_t>{0, 1, 2, 1002}));
  host->flag = true;
  host->marks.clear();
  host->StartRoutine(host->EndOfFrame());  // started outside a frame: ends frame 4
  Frames(1);
  EXPECT_EQ(host->marks, (std::vector<uint64_t>{4, 4}));
}

TEST_F(Routines, EndWhenHostObjectDeactivatesNotWhenComponentDisabled) {
  RoutineHandle h = host->StartRoutine(host->Steps(100));
  host->SetEnabled(false);
  Frames(2);
  EXPECT_TRUE(engine->IsRoutineRunning(h.id));
  host->gameObject().SetActive(false);
  EXPECT_FALSE(engine->IsRoutineRunning(h.id));
  host->gameObject().SetActive(true);
  // Counted after reactivation, so an unchanged size shows that the routine was ended and not
  // merely suspended.
  size_t before = host->marks.size();
  Frames(3);
  EXPECT_EQ(host->marks.size(), before);
}

TEST_F(Routines, StopByHandleAndOnDestroy) {
  RoutineHandle a = host->StartRoutine(host->Steps(100));
  RoutineHandle b = host->StartRoutine(host->Steps(100));
  host->StopRoutine(a);
  Frames(1);
  EXPECT_FALSE(engine->IsRoutineRunning(a.id));
  EXPECT_TRUE(engine->IsRoutineRunning(b.id));
  scene().Destroy(&host->gameObject());
  EXPECT_FALSE(engine->IsRoutineRunning(b.id));
  Frames(2);
  EXPECT_EQ(engine->RoutineCount(), 0u);
}

TEST_F(Routines, NotStartedOnInactiveHost) {
  host->gameObject().SetActive(false);
  EXPECT_FALSE(host->StartRoutine(host->Steps(3)));
  EXPECT_TRUE(logs.Contains("routine not started"));
}

}  // namespace
}  // namespace mk::test
