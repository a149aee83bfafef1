// Killing and completing tweens, by handle, target and id; handles that
// outlive their tween; tweens whose target is destroyed; one manager per engine.
#include <memory>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace mk::test {
namespace {

// One kill, timed by framesBefore, with the value it must leave behind and how often the start and
// complete callbacks may fire in the whole test.
struct KillCase {
  const char* name;
  int framesBefore;  // of a 1 s 0 -> 10 tween with a 0.5 s delay; 60 is half way
  int loops;
  bool complete;
  float expected;
  int starts;
  int completes;
};

// After 60 frames the 0.5 s delay has passed and half of the 1 s has played. With no ease set the
// value there is 7.5, not 5, the same as OutQuad: 10 * (1 - 0.5^2). After 10 frames the delay is
// still running, so a plain kill leaves 0 and no start, while a completing one goes to 10 and
// fires start as well as complete.
const KillCase kKillCases[] = {
    {"mid_way", 60, 1, false, 7.5f, 1, 0},
    {"mid_way_completing", 60, 1, true, 10.f, 1, 1},
    {"in_delay", 10, 1, false, 0.f, 0, 0},
    {"in_delay_completing", 10, 1, true, 10.f, 1, 1},
    // Infinite loops complete at the end of the loop they are in.
    {"looping_completing", 60 + 120, -1, true, 10.f, 1, 1},
};

class KillTest : public TweenTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KillTest, KillLeavesTheValueCompletingKillEndsItFiringCompleteExactlyOnce) {
  const KillCase& c = GetParam();
  Tween t = TweenValue(10.f, 1.f).SetDelay(0.5f).SetLoops(c.loops).OnStart(Mark("start")).OnComplete(Mark("complete"));
  Frames(c.framesBefore);
  t.Kill(c.complete);
  EXPECT_NEAR(value, c.expected, 1e-4f);
  EXPECT_FALSE(t.IsActive());
  // Nothing more happens: not by asking again, not by later frames.
  t.Kill(true);
  t.Complete();
  const float after = value;
  // The write count is compared as well, since a stray write of the same value would not show in
  // the value itself.
  const int writesAfter = writes;
  Frames(120);
  EXPECT_EQ(value, after);
  EXPECT_EQ(writes, writesAfter);
  EXPECT_EQ(Count("start"), c.starts);
  EXPECT_EQ(Count("complete"), c.completes);
}

INSTANTIATE_TEST_SUITE_P(Kills, KillTest, ::testing::ValuesIn(kKillCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TweenTest, CompleteWithoutCallbacksStillJumpsToTheEnd) {
  Tween t = TweenValue(10.f, 1.f).OnStart(Mark("start")).OnUpdate(Mark("update")).OnComplete(Mark("complete"));
  // No frame has run yet, so the tween goes from unstarted to its end value in one call, with
  // start and update held back as well as complete.
  t.Complete(false);
  EXPECT_EQ(value, 10.f);
  EXPECT_FALSE(t.IsActive());
  Frames(5);
  EXPECT_TRUE(events.empty());
}

TEST_F(TweenTest, CompletingFromItsOwnUpdateFiresCompleteOnce) {
  // The handle is declared first so that the callback can capture it by reference; it is assigned
  // before any frame runs the callback.
  Tween t;
  t = TweenValue(10.f, 1.f).OnUpdate([&] { t.Kill(true); }).OnComplete(Mark("complete"));
  Frames(3);
  EXPECT_EQ(value, 10.f);
  // The kill comes from the first frame's update; the remaining two frames must not complete the
  // tween again.
  EXPECT_EQ(events, (std::vector<std::string>{"complete@1"}));
}

TEST_F(TweenTest, KillingFromItsOwnUpdateStopsItWhereItIs) {
  Tween t;
  t = TweenValue(10.f, 1.f).SetEase(Ease::Linear).OnUpdate([&] { t.Kill(); }).OnComplete(Mark("complete"));
  Frames(3);
  // One frame of the linear tween was written before its callback killed it: 10 * 1/60.
  EXPECT_NEAR(value, 10.f / 60.f, 1e-4f);
  EXPECT_TRUE(events.empty());
}

// Three tweens: A (target x, id "a"), B (target x, id "b"), C (target y, id "a").
struct GroupCase {
  const char* name;
  // Gets both targets and returns how many tweens it hit; a case ignores the arguments it has no
  // use for.
  std::function<int(const void* x, const void* y)> act;
  int hits;
  bool aliveA, aliveB, aliveC;
  int completes;  // how many complete callbacks fired
};

// Target x covers A and B, id "a" covers A and C, so the two ways of picking overlap in A alone.
// Killing with or without completing hits the same tweens; the difference is in the callbacks
// fired.
const GroupCase kGroupCases[] = {
    {"kill_target", [](auto x, auto) { return Tweens::KillTarget(x); }, 2, false, false, true, 0},
    {"kill_target_completing", [](auto x, auto) { return Tweens::KillTarget(x, true); }, 2, false, false, true, 2},
    {"kill_id", [](auto, auto) { return Tweens::KillId("a"); }, 2, false, true, false, 0},
    {"kill_id_completing", [](auto, auto) { return Tweens::KillId("a", true); }, 2, false, true, false, 2},
    {"complete_target", [](auto, auto y) { return Tweens::CompleteTarget(y); }, 1, true, true, false, 1},
    {"complete_target_silently", [](auto, auto y) { return Tweens::CompleteTarget(y, false); }, 1, true, true, false,
     0},
    {"complete_id", [](auto, auto) { return Tweens::CompleteId("b"); }, 1, true, false, true, 1},
    {"kill_all", [](auto, auto) { return Tweens::KillAll(); }, 3, false, false, false, 0},
    {"unknown_id", [](auto, auto) { return Tweens::KillId(42); }, 0, true, true, true, 0},
};

class GroupTest : public TweenTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupTest, TargetsAndIdsPickTheirTweens) {
  const GroupCase& c = GetParam();
  // The addresses alone serve as targets; the ints' values play no part.
  int x = 0, y = 0;
  float a = 0, b = 0, cv = 0;
  auto make = [&](float& v, const void* target, const char* id) {
    return Tweens::To([&v] { return v; }, [&v](float n) { v = n; }, 1.f, 1.f)
        .SetTarget(target)
        .SetId(id)
        .OnComplete(Mark("complete"));
  };
  Tween ta = make(a, &x, "a"), tb = make(b, &x, "b"), tc = make(cv, &y, "a");
  Frames(10);
  EXPECT_TRUE(Tweens::IsTweening(&x));
  EXPECT_TRUE(Tweens::IsTweeningId("b"));
  EXPECT_EQ(c.act(&x, &y), c.hits);
  EXPECT_EQ(ta.IsActive(), c.aliveA);
  EXPECT_EQ(tb.IsActive(), c.aliveB);
  EXPECT_EQ(tc.IsActive(), c.aliveC);
  EXPECT_EQ(Count("complete"), c.completes);
  // x is busy while A or B lives, and id "a" while A or C does, so both answers follow from the
  // case's flags.
  EXPECT_EQ(Tweens::IsTweening(&x), c.aliveA || c.aliveB);
  EXPECT_EQ(Tweens::IsTweeningId("a"), c.aliveA || c.aliveC);
}

INSTANTIATE_TEST_SUITE_P(Groups, GroupTest, ::testing::ValuesIn(kGroupCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TweenTest, CompletingATargetSparesTheTweensItsCallbacksStartOnIt) {
  int target = 0;
  // Grow, and when grown shrink back: completing the grow must leave the shrink running.
  TweenValue(2.f, 1.f).SetTarget(&target).OnComplete(
      [&] { TweenValue(1.f, 1.f).SetTarget(&target).OnComplete(Mark("shrunk")); });
  Frames(10);
  // The callback runs inside this call and starts the shrink on the same target. The result is 1
  // because the grow alone was there when the call was made.
  EXPECT_EQ(Tweens::KillTarget(&target, true), 1);
  EXPECT_EQ(value, 2.f);
  EXPECT_TRUE(Tweens::IsTweening(&target));
  Seconds(1);
  // The shrink began from the 2 left by the finished grow and comes down to 1 in its own second.
  EXPECT_EQ(value, 1.f);
  EXPECT_EQ(Count("shrunk"), 1);
}

TEST_F(TweenTest, ATargetKilledFromInsideTheUpdateLosesEachOfItsTweensOnce) {
  int x = 0;
  float other = 0;
  // Ends in the same frame, leaving a gap in front of the others in that frame's walk.
  Tweens::Float(0.f, 1.f, 0.5f, [&](float v) { other = v; });
  Tween before = TweenValue(1.f, 1.f).SetTarget(&x);
  // The -1 tells a callback that never ran from one that found no tweens.
  int hits = -1;
  // Completes at 0.5 s, in the middle of the update. Its kill has to reach both the tween created
  // before it and the one created after it, counting each once.
  TweenValue(1.f, 0.5f).OnComplete([&] { hits = Tweens::KillTarget(&x); });
  Tween after = TweenValue(1.f, 1.f).SetTarget(&x);
  Frames(30);
  EXPECT_EQ(hits, 2);
  EXPECT_FALSE(before.IsActive());
  EXPECT_FALSE(after.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(&x));
}

TEST_F(TweenTest, AnOldHandleNeverReachesTheTweenThatReusesItsSlot) {
  Tween old = TweenValue(10.f, 1.f);
  old.Kill();
  Frames(1);  // the slot is reclaimed
  float other = 0;
  Tween now = Tweens::To([&] { return other; }, [&](float v) { other = v; }, 1.f, 1.f).SetEase(Ease::Linear);
  // Had these calls reached the new tween, the 5 s delay or the InExpo curve, about 0.03 at half
  // way, would spoil the 0.5 checked below.
  old.SetDelay(5.f).SetEase(Ease::InExpo).OnComplete(Mark("old"));
  old.Kill(true);
  old.Pause();
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(now.IsActive());
  Frames(30);
  EXPECT_NEAR(other, 0.5f, 1e-4f);
  Frames(30);
  EXPECT_EQ(other, 1.f);
  EXPECT_TRUE(events.empty());
}

TEST_F(TweenTest, EachEngineHasItsOwnManagerAndOldHandlesAreInertInTheNext) {
  Tween fromFirst = TweenValue(1.f, 1.f);
  TweenManager* first = TweenManager::Current();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->ActiveCount(), 1u);
  // Destroys the old engine before the new one is built; assigning straight away would have both
  // alive for a moment.
  engine.reset();
  engine = std::make_unique<Engine>();
  EXPECT_EQ(TweenManager::Current(), nullptr);  // made on first use only
  Tween inSecond = TweenValue(2.f, 1.f);
  EXPECT_EQ(TweenManager::Current()->ActiveCount(), 1u);
  EXPECT_FALSE(fromFirst.IsActive());
  // Each of the two tweens is the sole one in its manager, so a handle that went by position alone
  // could hit inSecond here.
  fromFirst.Kill(true);
  EXPECT_TRUE(inSecond.IsActive());
  Seconds(1);
  EXPECT_EQ(value, 2.f);
}

// What a tween may do once its target object is destroyed: nothing at all.
struct DeadTargetCase {
  const char* name;
  bool immediate;  // freed at once (DestroyImmediate) or at the end of the frame
  bool killFirst;  // Kill(true) and Complete() asked after the destroy, before any frame
};

const DeadTargetCase kDeadTargetCases[] = {
    {"destroyed_in_a_frame", false, false},
    {"freed_at_once", true, false},
    {"completed_after_destroy", true, true},
};

class DeadTargetTest : public TweenTest, public ::testing::WithParamInterface<DeadTargetCase> {};

TEST_P(DeadTargetTest, TweensOfADestroyedTargetEndWithoutTouchingIt) {
  const DeadTargetCase& c = GetParam();
  GameObject* go = Create("mover");
  int reads = 0, sets = 0;
  Transform* t = &go->transform();
  // Reads and writes go through a raw transform pointer and are counted, so a call after the
  // destroy would show in the counters. SetTarget names the object whose end also ends this tween.
  Tween custom = Tweens::To(
                     [t, &reads] {
                       ++reads;
                       return t->localScale();
                     },
                     [t, &sets](glm::vec3 s) {
                       ++sets;
                       t->SetLocalScale(s);
                     },
                     glm::vec3(2.f), 1.f)
                     .SetTarget(*go)
                     .OnUpdate(Mark("update"))
                     .OnComplete(Mark("complete"));
  Tween move = Tweens::Move(*t, glm::vec3(5.f), 1.f).OnComplete(Mark("complete"));
  Tween shake = Tweens::ShakePosition(*t, 1.f).OnComplete(Mark("complete"));
  Tween call = Tweens::DelayedCall(0.5f, Mark("call")).SetTarget(*go);
  // Long enough for the tweens to be under way, but short of the 0.5 s delayed call.
  Frames(10);
  const int readsBefore = reads, setsBefore = sets, updatesBefore = Count("update");
  if (c.immediate) {
    scene().DestroyImmediate(go);
  } else {
    scene().Destroy(go);  // deactivated and dead now, memory freed at the end of the next frame
  }
  // The handles go inactive at once, before another frame runs, even where the memory is freed
  // later.
  for (const Tween& tw : {custom, move, shake, call}) EXPECT_FALSE(tw.IsActive());
  EXPECT_FALSE(Tweens::IsTweening(t));
  if (c.killFirst) {
    custom.Kill(true);
    move.Complete();
    EXPECT_EQ(Tweens::CompleteTarget(t), 0) << "dead tweens are not counted";
  }
  // Outlasts the 1 s tweens and the 0.5 s call, so anything still scheduled would have fired by
  // now.
  Seconds(2);
  EXPECT_EQ(reads, readsBefore);
  EXPECT_EQ(sets, setsBefore);
  EXPECT_EQ(Count("update"), updatesBefore);
  EXPECT_EQ(Count("complete"), 0);
  EXPECT_EQ(Count("call"), 0);
  // The entries are gone from the manager's count, not merely reported as inactive by their
  // handles.
  EXPECT_EQ(TweenManager::Current()->ActiveCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(DeadTargets, DeadTargetTest, ::testing::ValuesIn(kDeadTargetCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mk::test
