/*
 * Checks the skeleton animation helpers by the angle of a single bone. Data parses a tiny skeleton
 * with two animations, Make puts it on a component, and Rotation reads the angle after a helper
 * has started an animation and some frames have run. Failing calls are checked through the log.
 */
#include "EngineFixture.h"
#include "core/Util.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"

namespace mk::test {
namespace {

// One bone turned 0 -> 90 degrees by "turn" (1 s) and 0 -> -30 by "nod" (0.5 s).
SkeletonDataRef Data(const char* file) {
  // Each call parses anew, so two calls give separate data sets with equal content, which the
  // reference test needs.
  auto r = SkeletonJson::Parse(R"({
    "bones": [{"name": "root"}],
    "animations": {
      "turn": {"bones": {"root": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}}},
      "nod":  {"bones": {"root": {"rotate": [{"time": 0, "value": 0}, {"time": 0.5, "value": -30}]}}}
    }})", file);
  EXPECT_TRUE(r) << (r.errors.empty() ? "" : r.errors[0]);
  return {file, r.data};
}

class SkeletonHelpers : public EngineTest {
 protected:
  SkeletonAnimation* Make(SkeletonDataRef data) {
    auto* s = Create("girl")->AddComponent<SkeletonAnimation>();
    s->SetSkeletonData(std::move(data));
    return s;
  }
  float Rotation(SkeletonAnimation* s) {
    // Brings the pose up to date first, so the angle is right even when no frame has run since the
    // animation was set.
    s->RefreshPose();
    return s->skeleton()->FindBone("root")->rotation;
  }
};

TEST_F(SkeletonHelpers, ByNameSamplesAtScaledTimeAndSkipJumpsToTheLastFrame) {
  SkeletonAnimation* s = Make(Data("a.json"));
  Util::DisplaySkeletonAnim("turn", s, false, 2.f, false);
  Frames(15);  // 0.25 s at time scale 2 = 0.5 s of animation
  EXPECT_NEAR(Rotation(s), 45.f, 0.5f);
  Util::DisplaySkeletonAnim("turn", s, false, 1.f, true);
  EXPECT_NEAR(Rotation(s), 90.f, 1e-3);
  Util::DisplaySkeletonAnim("turn", s, true, 1.f, true);  // looping: the skip has no effect
  EXPECT_NEAR(Rotation(s), 0.f, 1e-3);
  Frames(75);  // 1.25 s: wrapped once
  // 1.25 s into a looping 1 s animation is 0.25 s, a quarter of 90 degrees.
  EXPECT_NEAR(Rotation(s), 22.5f, 0.5f);
}

TEST_F(SkeletonHelpers, ReferenceForAnotherDataSetPlaysTheAnimationNamedLikeTheAssetAndNeverSkips) {
  SkeletonAnimation* s = Make(Data("a.json"));
  // The data is the component's own, so "turn" is played, the first text is ignored and the skip
  // works.
  AnimationReference own{"whatever", s->skeletonData.data, "turn"};
  Util::DisplaySkeletonAnim(own, s, false, 1.f, true);
  EXPECT_NEAR(Rotation(s), 90.f, 1e-3);

  // The data differs, so the first text, "nod", picks the animation and "turn" is ignored.
  AnimationReference other{"nod", Data("b.json").data, "turn"};  // same shape, another data set
  Util::DisplaySkeletonAnim(other, s, false, 1.f, true);
  EXPECT_NEAR(Rotation(s), 0.f, 1e-3);  // "nod" from its start: no jump to the end
  Frames(30);
  // 30 frames are 0.5 s, the full length of "nod".
  EXPECT_NEAR(Rotation(s), -30.f, 0.5f);
  EXPECT_EQ(s->state()->GetCurrent(0)->animation->name, "nod");
}

TEST_F(SkeletonHelpers, FailuresAreLoggedNeverThrown) {
  SkeletonAnimation* s = Make(Data("a.json"));
  logs.Clear();
  EXPECT_EQ(Util::GetSkeletonAnimDuration("nope", s), 0.f);
  EXPECT_EQ(logs.lines().size(), 1u);
  EXPECT_FLOAT_EQ(Util::GetSkeletonAnimDuration("nod", s), 0.5f);
  Util::DisplaySkeletonAnim("nope", s, false);
  Util::DisplaySkeletonAnim("turn", nullptr, false);
  AnimationReference other{"missing", Data("b.json").data, "turn"};
  Util::DisplaySkeletonAnim(other, s, false);
  EXPECT_EQ(logs.Count("[Spine] "), 1);
  // One line from the failed duration lookup and three from the failed display calls; the
  // successful lookup adds none.
  EXPECT_EQ(logs.lines().size(), 4u);
}

}  // namespace
}  // namespace mk::test
