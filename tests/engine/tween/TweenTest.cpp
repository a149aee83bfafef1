// Timing of single tweens: eased progress, delays, loops, game and real time,
// callbacks, and where in the frame a tween starts moving.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/Component.h"
#include "engine/tween/TweenManager.h"

namespace mk::test {
namespace {

TEST_F(TweenTest, FollowsTheDefaultOutQuadAndLandsExactlyOnItsEndInItsLastFrame) {
  Tween t = TweenValue(10.f, 1.f).OnComplete(Mark("complete"));
  // Frames step 1/60 s here, so the one-second tween spans 60 of them: 30 reach the middle, 29
  // more stop one short of the end, and the last one must finish it.
  Frames(30);
  EXPECT_NEAR(value, 7.5f, 1e-4f);  // out-quad(0.5) = 0.75
  Frames(29);
  EXPECT_LT(value, 10.f);
  EXPECT_TRUE(t.IsActive());
  Frames(1);
  // Compared exactly, because the last frame must write the end value itself and not an eased
  // value close to it.
  EXPECT_EQ(value, 10.f);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(events, (std::vector<std::string>{"complete@60"}));
  // The count is kept so that 30 further frames can prove the ended tween no longer calls its
  // setter.
  const int writesAtEnd = writes;
  Frames(30);
  EXPECT_EQ(writes, writesAtEnd);
}

TEST_F(TweenTest, TheEngineDefaultEaseAppliesToTweensMadeAfterItChanges) {
  TweenManager::Of(*engine).defaultEase = Ease::Linear;
  TweenValue(10.f, 1.f);
  Frames(30);
  // Half way, linear gives 5 where the out-quad default would give 7.5.
  EXPECT_NEAR(value, 5.f, 1e-4f);
}

TEST_F(TweenTest, ReadsItsStartWhenTheDelayIsOverThenStartsUpdatesAndCompletes) {
  value = 1.f;
  int updates = 0;
  TweenValue(8.f, 0.5f)
      .SetEase(Ease::Linear)
      .SetDelay(0.25f)
      .OnStart(Mark("start"))
      .OnUpdate([&] { ++updates; })
      .OnComplete(Mark("complete"));
  // The delay of 0.25 s is 15 frames, so after 14 the setter must not have run at all.
  Frames(14);
  EXPECT_EQ(writes, 0);
  value = 4.f;  // changed during the delay: the tween must start from here
  Frames(16);   // frame 30: half way through
  // From 4, half way to 8 is 6; a start read when the tween was made, 1, would give 4.5.
  EXPECT_NEAR(value, 6.f, 1e-4f);
  Frames(30);
  EXPECT_EQ(value, 8.f);
  EXPECT_EQ(events, (std::vector<std::string>{"start@15", "complete@45"}));
  EXPECT_EQ(updates, 31);  // frames 15 to 45
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
  value = 3.f;
  TweenValue(2.f, 0.5f).SetRelative();
  // One second is twice the duration, so an offset applied more than once would show: 3 + 2 = 5,
  // while an absolute end would give 2.
  Seconds(1);
  EXPECT_EQ(value, 5.f);
}

TEST_F(TweenTest, FreeFloatRunsFromItsOwnStartValue) {
  std::vector<float> seen;
  Tweens::Float(2.f, 4.f, 0.1f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
  Frames(10);
  // 0.1 s is 6 frames with one write each. The first write is already a sixth of the way, so the
  // start value itself is never passed to the setter. The assert also guards the element reads
  // below.
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_NEAR(seen[0], 2.f + 2.f / 6.f, 1e-4f);
  EXPECT_EQ(seen.back(), 4.f);
}

// What runs under an advert's time scale of 0: only real time. Each maker
// returns a tween that calls `done` when it has run its course.
struct ClockCase {
  const char* name;
  std::function<Tween(TweenTest&, std::function<void()> done)> make;
};

// Each case takes 0.5 s in all, 30 frames, delays and intervals included; the tests below rely on
// that shared length.
const ClockCase kClockCases[] = {
    {"tween", [](TweenTest& t, auto done) { return t.TweenValue(1.f, 0.5f).OnComplete(done); }},
    {"delayed tween",
     [](TweenTest& t, auto done) { return t.TweenValue(1.f, 0.25f).SetDelay(0.25f).OnComplete(done); }},
    {"delayed call", [](TweenTest&, auto done) { return Tweens::DelayedCall(0.5f, done, false); }},
    {"sequence",
     [](TweenTest& t, auto done) {
       return Tweens::NewSequence().AppendInterval(0.25f).Append(t.TweenValue(1.f, 0.25f)).OnComplete(done);
     }},
};

class ClockTest : public TweenTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockTest, GameTimeStandsStillAtTimeScaleZeroRealTimeRunsOn) {
  Time::SetTimeScale(0);
  int gameDone = 0, realDone = 0;
  // The two tweens of a case may write the same value, so only their completion counts are
  // checked.
  GetParam().make(*this, [&] { ++gameDone; });
  GetParam().make(*this, [&] { ++realDone; }).SetRealTime();
  Seconds(1);
  EXPECT_EQ(gameDone, 0);
  EXPECT_EQ(realDone, 1);
  Time::SetTimeScale(1);
  // 29 frames are just short of 0.5 s. Had the second at scale 0 counted, the game-time tween
  // would be done by now.
  Frames(29);
  EXPECT_EQ(gameDone, 0) << "game time spent under scale 0 must not count";
  Frames(1);
  EXPECT_EQ(gameDone, 1);
  EXPECT_EQ(realDone, 1);
}

TEST_P(ClockTest, AStallCountsInFullForRealTimeAndIsCappedForGameTime) {
  int gameDone = 0, realDone = 0;
  GetParam().make(*this, [&] { ++gameDone; });
  GetParam().make(*this, [&] { ++realDone; }).SetRealTime();
  Frames(1);
  // Real time receives all 3 s and passes the 0.5 s end. Game time must receive little enough
  // that, with the 1/60 s before it, it stays below 0.5 s.
  engine->Frame(3.0);  // the window was dragged for three seconds
  EXPECT_EQ(realDone, 1);
  EXPECT_EQ(gameDone, 0);
}

INSTANTIATE_TEST_SUITE_P(Clocks, ClockTest, ::testing::ValuesIn(kClockCases), [](const auto& test) {
  std::string n = test.param.name;
  // GoogleTest does not accept spaces in parameter names, so "delayed call" becomes
  // "delayed_call".
  for (char& c : n)
    if (c == ' ') c = '_';
  return n;
});

TEST_F(TweenTest, DelayedCallFiresOnceInTheFrameItsTimeIsUp) {
  Tweens::DelayedCall(0.5f, Mark("call"));
  Tweens::DelayedCall(0.f, Mark("now"));
  Seconds(2);
  // A delay of zero still waits for the first frame instead of firing inside the call, and the log
  // follows firing order, not creation order.
  EXPECT_EQ(events, (std::vector<std::string>{"now@1", "call@30"}));
}

struct LoopCase {
  int loops;
  LoopType type;
  // Both frame counts are measured from the tween's start, so the test plays only the difference
  // for the second check.
  int midFrames;
  // With Yoyo, even loops run backwards: frame 75 is 15 frames into loop two, so 10 - 2.5 = 7.5,
  // while frame 135 is 15 frames into loop three, so 2.5.
  float midValue;
  int endFrames;
  // A finite Yoyo rests where its last loop ends: 0 after two loops, 10 after three.
  float endValue;
  bool ends;
};

// A linear 0 -> 10 tween of one second (60 frames) per loop.
const LoopCase kLoopCases[] = {
    {2, LoopType::Restart, 90, 5.f, 120, 10.f, true},
    {2, LoopType::Yoyo, 75, 7.5f, 120, 0.f, true},
    {3, LoopType::Yoyo, 135, 2.5f, 180, 10.f, true},
    {-1, LoopType::Restart, 630, 5.f, 660, 0.f, false},  // 11 loops done: back at the start
    {-1, LoopType::Yoyo, 195, 7.5f, 240, 0.f, false},
};

class LoopTest : public TweenTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LoopTest, LoopsRestartOrYoyoAndCompleteOnceAfterTheLast) {
  const LoopCase& c = GetParam();
  Tween t = TweenValue(10.f, 1.f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete(Mark("complete"));
  Frames(c.midFrames);
  EXPECT_NEAR(value, c.midValue, 1e-3f);
  Frames(c.endFrames - c.midFrames);
  EXPECT_NEAR(value, c.endValue, 1e-3f);
  EXPECT_EQ(Count("complete"), c.ends ? 1 : 0);
  EXPECT_EQ(t.IsActive(), !c.ends);
}

INSTANTIATE_TEST_SUITE_P(Loops, LoopTest, ::testing::ValuesIn(kLoopCases));

TEST_F(TweenTest, PausedTweensHoldTheirTime) {
  Tween t = TweenValue(10.f, 1.f).SetEase(Ease::Linear);
  Frames(30);
  t.Pause();
  EXPECT_FALSE(t.IsPlaying());
  // These 60 frames would be more than enough to end the tween if paused time counted.
  Frames(60);
  EXPECT_NEAR(value, 5.f, 1e-4f);
  t.Play();
  Frames(30);
  EXPECT_EQ(value, 10.f);
}

// A tween made in Update moves in that frame's Tweens phase; one made by a
// tween callback first moves in the next frame, so chained tweens take
// exactly the sum of their durations.
class StartsTween : public Component {
 public:
  // Must be set before the first frame, since the tween reads and writes through it, and the float
  // must outlive the tween.
  float* target = nullptr;
  void Update() override {
    if (made) return;
    made = true;
    // The lambdas hold a copy of the pointer, so they do not reach back into the component.
    Tweens::To([t = target] { return *t; }, [t = target](float v) { *t = v; }, 1.f, 1.f).SetEase(Ease::Linear);
  }
  // Update runs again in later frames; without this flag each would add another tween on the same
  // float.
  bool made = false;
};

TEST_F(TweenTest, StartsMovingInTheFrameItIsMadeUnlessMadeDuringTheTweensPhase) {
  auto* host = Create("host")->AddComponent<StartsTween>();
  float fromUpdate = 0;
  host->target = &fromUpdate;
  // The first tween ends in frame 30 and its callback makes the second, which moves from frame 31
  // and ends in frame 60. If it also moved in frame 30, the chain would be done at 59.
  TweenValue(1.f, 0.5f).OnComplete([this] { TweenValue(2.f, 0.5f).OnComplete(Mark("chain done")); });
  Frames(1);
  EXPECT_NEAR(fromUpdate, 1.f / 60.f, 1e-5f);
  Frames(59);
  EXPECT_EQ(events, (std::vector<std::string>{"chain done@60"}));
  EXPECT_EQ(value, 2.f);
}

TEST_F(TweenTest, AThrowingCallbackIsLoggedAndEndsOnlyItsOwnTween) {
  Tween bad = TweenValue(1.f, 1.f).OnUpdate([] { throw std::runtime_error("boom"); });
  float other = 0;
  Tween good = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.f, 0.5f);
  Frames(1);
  EXPECT_FALSE(bad.IsActive());
  EXPECT_TRUE(logs.Contains("[Tween] a callback or setter failed, the tween is killed: boom"));
  // With the frame before, 30 frames make up the 0.5 s of the other tween, so the exception cost
  // it no time.
  Frames(29);
  EXPECT_EQ(other, 1.f);
  EXPECT_FALSE(good.IsActive());
}

}  // namespace
}  // namespace mk::test
