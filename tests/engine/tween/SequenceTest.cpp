// Sequences: where each part lands on the timeline, loops, nesting, and
// killing or completing part way.
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/tween/TransformTweens.h"

namespace mk::test {
namespace {

// Adds three values for the parts to drive. They are fields because the tweens capture them by
// reference and go on using them while the test steps frames.
class SequenceTest : public TweenTest {
 public:
  float a = 0, b = 0, d = 0;

  // Builds a part that logs its start and end under its name. The getter reads v when called, so a
  // later part can pick up the value an earlier one left.
  Tween Linear(float& v, float end, float duration, const std::string& name) {
    return Tweens::To([&v] { return v; }, [&v](float n) { v = n; }, end, duration)
        .SetEase(Ease::Linear)
        .OnStart(Mark(name + " start"))
        .OnComplete(Mark(name + " done"));
  }

  // 0 ........ 0.5 ....... 1.0 ....... 1.5 ....... 2.0
  // A: a 0->1 over 1 s      C: a ->2    (interval)  last
  // B: b 0->1    half                               done
  //     D: d 0->1 at 0.25 for 0.25
  //             half (callback)
  Sequence Build() {
    // Append places a part at the end so far, Join at the start of the part just appended. A ends
    // at 1, so C runs from 1 to 1.5, and the interval moves the end to 2, where "last" sits. The
    // inserts at 0.25 and 0.5 fall inside that span and leave the end alone.
    return Tweens::NewSequence()
        .Append(Linear(a, 1.f, 1.f, "A"))
        .Join(Linear(b, 1.f, 0.5f, "B"))
        .Append(Linear(a, 2.f, 0.5f, "C"))
        .Insert(0.25f, Linear(d, 1.f, 0.25f, "D"))
        .AppendInterval(0.5f)
        .AppendCallback(Mark("last"))
        .InsertCallback(0.5f, Mark("half"));
  }
};

TEST_F(SequenceTest, PartsStartAndEndWhereTheyWerePutOnTheTimeline) {
  Sequence s = Build();
  s.OnStart(Mark("seq start")).OnComplete(Mark("seq done"));
  EXPECT_FLOAT_EQ(s.Duration(), 2.f);
  // 75 frames are 1.25 s, half way through C: 1 + 0.5 * (2 - 1) = 1.5.
  Frames(75);
  EXPECT_NEAR(a, 1.5f, 1e-4f);  // C started from where A ended
  Frames(60);
  // At 60 frames a second, 0.25 s is frame 15 and 1 s is frame 60. Order within a frame counts
  // too: A must be done before C starts.
  EXPECT_EQ(events,
            (std::vector<std::string>{"seq start@1", "A start@1", "B start@1", "D start@15", "B done@30", "D done@30",
                                      "half@30", "A done@60", "C start@60", "C done@90", "last@120", "seq done@120"}));
  EXPECT_EQ(a, 2.f);
  EXPECT_EQ(b, 1.f);
  EXPECT_EQ(d, 1.f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ADelayedSequenceAndAPartsOwnDelayBothShiftTheTimeline) {
  Tweens::NewSequence().SetDelay(0.5f).Append(Linear(a, 1.f, 0.5f, "A").SetDelay(0.25f)).OnComplete(Mark("done"));
  Seconds(2);
  // The sequence's 0.5 s and the part's 0.25 s add up to frame 45; 0.5 s of play then ends at
  // frame 75.
  EXPECT_EQ(events, (std::vector<std::string>{"A start@45", "A done@75", "done@75"}));
}

struct SequenceKillCase {
  const char* name;
  bool complete;
  float a, b, d;
  std::vector<std::string> later;  // events fired by the kill itself
};

// At 0.75 s A is at 0.75, while B and D ended at 0.5 s. Completing runs the rest of the timeline
// within the kill, so C starts and ends too, a reaches 2, and the events carry frame 45.
const SequenceKillCase kSequenceKills[] = {
    {"kill", false, 0.75f, 1.f, 1.f, {}},
    {"kill_completing", true, 2.f, 1.f, 1.f, {"A done@45", "C start@45", "C done@45", "last@45", "seq done@45"}},
};

class SequenceKillTest : public SequenceTest, public ::testing::WithParamInterface<SequenceKillCase> {};

TEST_P(SequenceKillTest, KillingPartWayEndsEveryPartAtOnceOrWhereItIs) {
  const SequenceKillCase& c = GetParam();
  Sequence s = Build();
  s.OnComplete(Mark("seq done"));
  Frames(45);
  // Drops what was logged before the kill, so the comparison sees the kill's own events.
  events.clear();
  s.Kill(c.complete);
  EXPECT_NEAR(a, c.a, 1e-4f);
  EXPECT_EQ(b, c.b);
  EXPECT_EQ(d, c.d);
  EXPECT_EQ(events, c.later);
  Frames(120);
  EXPECT_EQ(events, c.later) << "nothing fires after the kill";
}

INSTANTIATE_TEST_SUITE_P(Kills, SequenceKillTest, ::testing::ValuesIn(kSequenceKills),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(SequenceTest, RestartingLoopsReplayEveryPartFromItsFirstStart) {
  Tweens::NewSequence()
      .InsertCallback(0.f, Mark("begin"))
      .Append(Linear(a, 1.f, 0.5f, "A"))
      .Append(Linear(a, 3.f, 0.5f, "B"))
      .SetLoops(2)
      .OnComplete(Mark("seq done"));
  Frames(75);  // second loop, a quarter of the way through
  // A starts again from the 0 it first read, not from the 3 the first loop left behind.
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  Frames(45);
  EXPECT_EQ(a, 3.f);
  // The parts' start callbacks fire in the first loop alone, while "begin" and the done callbacks
  // come back in the second.
  EXPECT_EQ(events, (std::vector<std::string>{"begin@1", "A start@1", "A done@30", "B start@30", "B done@60",
                                              "begin@60", "A done@90", "B done@120", "seq done@120"}));
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackAndFireCallbacksOnTheWayBack) {
  Tweens::NewSequence()
      .Append(Linear(a, 1.f, 0.5f, "A"))
      .AppendCallback(Mark("middle"))
      .Append(Linear(a, 3.f, 0.5f, "B"))
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete(Mark("seq done"));
  Frames(75);  // on the way back, in B
  // 1.25 s folds back to 0.75 s on the timeline, half way through B's 1 to 3.
  EXPECT_NEAR(a, 2.f, 1e-4f);
  Frames(30);
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  Frames(15);
  EXPECT_EQ(a, 0.f);
  // "middle" is passed once each way, but A reports done on the way forward only.
  EXPECT_EQ(Count("middle"), 2);
  EXPECT_EQ(Count("A done"), 1);
  EXPECT_EQ(Count("seq done"), 1);
}

TEST_F(SequenceTest, ANestedSequenceFollowsItsParentBothWays) {
  Sequence inner = Tweens::NewSequence().Append(Linear(a, 1.f, 0.5f, "A")).Append(Linear(a, 2.f, 0.5f, "B"));
  Tweens::NewSequence()
      .Append(inner)
      .Append(Linear(b, 1.f, 0.5f, "C"))
      .SetLoops(2, LoopType::Yoyo)
      .OnComplete(Mark("done"));
  Frames(90);
  EXPECT_EQ(a, 2.f);
  EXPECT_NEAR(b, 1.f, 1e-4f);
  Frames(45);  // 0.75 s back from the end: C undone, inner half way back through B
  EXPECT_EQ(b, 0.f);
  EXPECT_NEAR(a, 1.5f, 1e-4f);
  Frames(45);
  EXPECT_EQ(a, 0.f);
  EXPECT_EQ(events.back(), "done@180");
}

TEST_F(SequenceTest, ANestedSequenceReplaysItsCallbacksInEachLoopOfItsParent) {
  Sequence inner = Tweens::NewSequence().InsertCallback(0.f, Mark("inner begin")).Append(Linear(a, 1.f, 0.5f, "A"));
  Tweens::NewSequence().AppendInterval(0.25f).Append(inner).SetLoops(3);
  Seconds(3);
  // One loop lasts 0.25 + 0.5 = 0.75 s, or 45 frames, so the inner callback fires at 15, 60 and
  // 105.
  EXPECT_EQ(events, (std::vector<std::string>{"inner begin@15", "A start@15", "A done@45", "inner begin@60",
                                              "A done@90", "inner begin@105", "A done@135"}));
}

TEST_F(SequenceTest, APartWhoseTargetIsDestroyedDropsOutAndTheRestPlaysOn) {
  GameObject* doomed = Create("doomed");
  GameObject* kept = Create("kept");
  Tweens::NewSequence()
      .Append(Tweens::Move(doomed->transform(), glm::vec3(1.f), 0.5f).OnComplete(Mark("doomed done")))
      .Join(Tweens::Move(kept->transform(), glm::vec3(2.f), 1.f).SetEase(Ease::Linear))
      .AppendCallback(Mark("end"));
  Frames(10);
  // Cuts the first move off at frame 10 of 30. Its done callback must stay silent, yet "end" keeps
  // its place at 1 s.
  scene().DestroyImmediate(doomed);
  Frames(110);
  EXPECT_EQ(kept->transform().position(), glm::vec3(2.f));
  EXPECT_EQ(events, (std::vector<std::string>{"end@60"}));
}

TEST_F(SequenceTest, AStartedSequenceAndItsPartsRefuseChanges) {
  Tween part = Linear(a, 1.f, 1.f, "A");
  Sequence s = Tweens::NewSequence().Append(part);
  Frames(1);
  // Both calls are refused, so the length stays at the part's 1 s instead of growing to 7.
  s.Append(Linear(b, 1.f, 1.f, "B")).AppendInterval(5.f);
  EXPECT_FLOAT_EQ(s.Duration(), 1.f);
  EXPECT_TRUE(logs.Contains("[Tween] a sequence that has started or sits in another sequence cannot change"));
  part.Kill();
  EXPECT_TRUE(logs.Contains("[Tween] Kill on a tween inside a sequence is ignored; the sequence controls it"));
  Frames(59);
  EXPECT_EQ(a, 1.f);
  EXPECT_EQ(Count("A done"), 1);
}

TEST_F(SequenceTest, InfiniteLoopsInsideASequencePlayOnce) {
  Sequence s = Tweens::NewSequence().Append(Linear(a, 1.f, 0.5f, "A").SetLoops(-1)).OnComplete(Mark("done"));
  // A part that looped for ever would leave the sequence without an end, so a single 0.5 s pass is
  // counted.
  EXPECT_FLOAT_EQ(s.Duration(), 0.5f);
  Seconds(1);
  EXPECT_EQ(events, (std::vector<std::string>{"A start@1", "A done@30", "done@30"}));
}

}  // namespace
}  // namespace mk::test
