/*
 * Drives draggable tools with a simulated finger and checks where they are, how they are scaled,
 * and which events and sounds they give off. Nearly every test makes a tool resting at (1, -2) and
 * lets it run one frame, so that it records its resting place, from which later drops, flights and
 * returns are measured. Finger calls are followed by Frames, at 60 frames a second, since input
 * and movement advance with the frames. The lens tests build on the same fixture and add sprites
 * that the tool carries and hands over to its parent.
 */
#include <glm/gtc/epsilon.hpp>

#include "ToolTestSupport.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"
#include "tools/ContactLens.h"
#include "tools/DragDrop.h"

namespace mk::test {
namespace {

// Compares each component on its own. Tests use exact equality instead where a position must be
// set outright, not reached by arithmetic.
bool Near(glm::vec3 a, glm::vec3 b, float eps = 1e-3f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

class DragDropTest : public ToolTest {
 protected:
  // A 1 x 1 tool resting at (1, -2), run once so it knows its resting place.
  template <class T = DragDrop>
  T* MakeTool() {
    GameObject* o = Create("Tool");
    // Has to come before the first frame, in which the tool takes its position as its resting
    // place.
    o->transform().SetPosition({1, -2, 0});
    o->AddComponent<BoxCollider2D>();
    T* tool = o->AddComponent<T>();
    Frames(1);
    return tool;
  }
  glm::vec3 At(const DragDrop* t) const { return t->transform().position(); }
};

TEST_F(DragDropTest, FollowsTheFingerWithItsGrabOffsetAndSnapsBackAfterTheRelease) {
  DragDrop* tool = MakeTool();
  auto& checks = Listen(EventID::CheckDrag);
  EXPECT_TRUE(tool->isPlaying);
  EXPECT_EQ(tool->originPos, glm::vec3(1, -2, 0));

  // Off centre but within the box, which spans 0.5 to 1.5 across and -2.5 to -1.5 down. The grab
  // offset is (0.3, -0.2), so a finger at (2.3, -1.2) puts the tool at (2, -1).
  Press({1.3f, -2.2f});
  Frames(1);
  EXPECT_TRUE(tool->isDragging);
  EXPECT_TRUE(Near(At(tool), {1, -2, 0})) << "a press does not pull the tool under the finger";
  MoveTo({2.3f, -1.2f});
  Frames(1);
  EXPECT_TRUE(Near(At(tool), {2, -1, 0}));
  // Set by hand so that the release has something to clear.
  tool->alreadyPlaySound = true;
  Lift({2.3f, -1.2f});
  Frames(1);
  EXPECT_FALSE(tool->isDragging);
  EXPECT_FALSE(tool->alreadyPlaySound);
  ASSERT_EQ(checks.size(), 1u);
  EXPECT_EQ(std::any_cast<GameObject*>(checks[0]), &tool->gameObject());
  // When the drop is announced the tool is still where it was let go, so the place can be judged
  // before the return.
  EXPECT_TRUE(Near(At(tool), {2, -1, 0}));
  // 0.1 s of real time after the release it is back at rest, at once.
  Frames(4);
  EXPECT_TRUE(Near(At(tool), {2, -1, 0}));
  // Seven frames after the release, about 0.117 s; the check before was at five, about 0.083 s.
  Frames(2);
  EXPECT_EQ(At(tool), glm::vec3(1, -2, 0));
}

TEST_F(DragDropTest, WithoutAutoBackTheToolStaysWhereItWasDropped) {
  DragDrop* tool = MakeTool();
  tool->autoBack = false;
  auto& checks = Listen(EventID::CheckDrag);
  Press({1, -2});
  MoveTo({0, 0});
  Lift({0, 0});
  // Half a second, well beyond the 0.1 s after which a tool with autoBack would have returned.
  Frames(30);
  EXPECT_TRUE(Near(At(tool), {0, 0, 0}));
  EXPECT_TRUE(checks.empty());
}

TEST_F(DragDropTest, ALockedToolIgnoresTheFingerAndALockedReleaseKeepsTheDrag) {
  DragDrop* tool = MakeTool();
  auto& checks = Listen(EventID::CheckDrag);
  tool->Lock(true);
  Press({1, -2});
  MoveTo({0, 0});
  Frames(1);
  EXPECT_FALSE(tool->isDragging);
  EXPECT_EQ(At(tool), glm::vec3(1, -2, 0));
  // Ends the ignored touch, so that the next press is a new one.
  Lift({0, 0});
  Frames(1);

  // Locked between press and release: the release is ignored.
  tool->Lock(false);
  Press({1, -2});
  MoveTo({0, -1});
  Frames(1);
  // Sets the flag alone, without going through Lock, in the middle of the drag.
  tool->isLock = true;
  Lift({0, -1});
  Frames(30);
  // The ignored release leaves the drag open: no event, no return, and the tool stays at (0, -1).
  EXPECT_TRUE(tool->isDragging);
  EXPECT_TRUE(checks.empty());
  EXPECT_TRUE(Near(At(tool), {0, -1, 0}));
  EXPECT_EQ(tool->transform().localScale(), glm::vec3(1.f)) << "a locked tool is not held up";

  // A later unlocked release ends it and snaps back.
  tool->isLock = false;
  // The finger has to go to where the tool was left, not to its resting place.
  Press({0, -1});
  Lift({0, -1});
  Frames(10);
  EXPECT_FALSE(tool->isDragging);
  EXPECT_EQ(checks.size(), 1u);
  EXPECT_EQ(At(tool), glm::vec3(1, -2, 0));
}

TEST_F(DragDropTest, AGrabbedToolIsLiftedAndSetDownAgain) {
  DragDrop* tool = MakeTool();
  // A scale other than 1 shows that lifting multiplies the tool's own scale and does not set a
  // fixed one.
  tool->transform().SetLocalScale({2, 2, 1});
  Press({1, -2});
  Frames(10);
  const glm::vec3 lifted = tool->transform().localScale();
  // The lift is 5 to 15 percent: between 2.1 and 2.3 from a scale of 2. All three axes grow by the
  // same factor, so z goes from 1 to lifted.x / 2.
  EXPECT_GT(lifted.x, 2.1f);
  EXPECT_LT(lifted.x, 2.3f);
  EXPECT_FLOAT_EQ(lifted.x, lifted.y);
  EXPECT_FLOAT_EQ(lifted.z, 1.f * lifted.x / 2.f);
  Lift({1, -2});
  Frames(10);
  // The comparison is exact, so no rounding remainder of the lift may stay behind.
  EXPECT_EQ(tool->transform().localScale(), glm::vec3(2, 2, 1));

  // Hidden while in the finger, it comes back set down.
  Press({1, -2});
  Frames(10);
  tool->gameObject().SetActive(false);
  // The release comes while the tool is inactive, so it must not rely on seeing it to lose the
  // lifted scale.
  Lift({1, -2});
  Frames(1);
  tool->gameObject().SetActive(true);
  Frames(10);
  EXPECT_EQ(tool->transform().localScale(), glm::vec3(2, 2, 1));
}

TEST_F(DragDropTest, DropInFallsFromAboveInItsDistanceOver25) {
  struct Case {
    bool skip;
    float distance;
    float seconds;
  };
  for (Case c : {Case{false, 30, 1.2f}, Case{false, 10, 0.4f}, Case{true, 30, 0.f}}) {
    SCOPED_TRACE(testing::Message() << "skip " << c.skip << ", distance " << c.distance);
    sounds.clear();
    DragDrop* tool = MakeTool();
    tool->moveDistance = c.distance;
    // The returned time is the distance over 25: 30 gives 1.2 s and 10 gives 0.4 s, while a
    // skipped drop takes none.
    EXPECT_FLOAT_EQ(tool->DisplayToolFall(c.skip), c.seconds);
    if (c.skip) {
      EXPECT_TRUE(sounds.empty());
      EXPECT_EQ(At(tool), glm::vec3(1, -2, 0));
      continue;
    }
    EXPECT_EQ(sounds, std::vector<std::string>{"item_tren_troi_roi_xuong"});
    // The tool is moved up at once, within the call: for a distance of 30 it starts at y = 28.
    EXPECT_EQ(At(tool), glm::vec3(1, -2 + c.distance, 0));
    // Rounded, since 1.2f * 60 need not be exactly 72.
    const auto frames = static_cast<uint64_t>(std::lround(c.seconds * 60));
    Frames(frames / 2);
    // Out-quad: three quarters of the way at half time.
    EXPECT_NEAR(At(tool).y, -2 + c.distance * 0.25f, c.distance * 0.03f);
    // Stops one frame short of the end: of 72 frames, 36 and then 35 have run, and the tool must
    // still be above its place. The next frame lands it.
    Frames(frames - frames / 2 - 1);
    EXPECT_GT(At(tool).y, -2.f);
    Frames(1);
    EXPECT_TRUE(Near(At(tool), {1, -2, 0}));
  }
}

TEST_F(DragDropTest, ADropAskedForBeforeTheToolFirstRunsKeepsItsRestingPlace) {
  GameObject* o = Create("Tool");
  o->transform().SetPosition({1, -2, 0});
  auto* tool = o->AddComponent<DragDrop>();
  tool->moveDistance = 5;
  EXPECT_FLOAT_EQ(tool->DisplayToolFall(false), 0.2f);  // the level sets up before its tools start
  // 0.2 s is 12 frames, with one to spare. Had the first frame recorded the raised position,
  // originPos would be (1, 3).
  Frames(13);
  EXPECT_EQ(tool->originPos, glm::vec3(1, -2, 0));
  EXPECT_TRUE(Near(At(tool), {1, -2, 0}));
  EXPECT_TRUE(tool->isPlaying);
}

TEST_F(DragDropTest, FlyAwayLeavesInItsDirectionAfterHalfASecond) {
  struct Case {
    int type;
    bool skip;
    glm::vec3 end;
  };
  // The end is 30 units up, down, left or right of the resting place (1, -2), for types 1 to 4 in
  // that order; it does not depend on where the tool was left. Types 0 and 5 name no direction and
  // end at the resting place itself.
  const Case cases[] = {{1, false, {1, 28, 0}}, {2, false, {1, -32, 0}}, {3, false, {-29, -2, 0}},
                        {4, false, {31, -2, 0}}, {0, false, {1, -2, 0}},  {5, false, {1, -2, 0}},
                        {4, true, {31, -2, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", skip " << c.skip);
    DragDrop* tool = MakeTool();
    tool->flyAwayType = c.type;
    tool->transform().SetPosition({3, 3, 0});  // where the step left it
    EXPECT_FLOAT_EQ(tool->DisplayToolFlyAway(c.skip), c.skip ? 0.f : 2.f);
    Frames(29);
    EXPECT_EQ(At(tool), glm::vec3(3, 3, 0)) << "still waiting out its 0.5 s";
    // A skipped flight reports 0 s but still waits its half second and then jumps, so two more
    // frames suffice. Otherwise 29 + 121 frames make 2.5 s, enough for the wait and the 2 s
    // returned.
    Frames(c.skip ? 2 : 121);
    EXPECT_TRUE(Near(At(tool), c.end));
  }
}

TEST_F(DragDropTest, BackToOriginMovesOverItsTimeAndTheFingerStopsIt) {
  DragDrop* tool = MakeTool();
  tool->transform().SetPosition({3, 2, 0});
  tool->BackToOriginPos(0.5f);
  Frames(15);
  EXPECT_FALSE(Near(At(tool), {1, -2, 0}));
  // 31 frames in all, one more than the 0.5 s need.
  Frames(16);
  EXPECT_TRUE(Near(At(tool), {1, -2, 0}));

  // A grab in the middle of a return keeps the tool in the finger.
  tool->transform().SetPosition({3, 2, 0});
  tool->BackToOriginPos(1.f);
  Frames(10);
  const glm::vec3 grabbedAt = At(tool);
  // Pressed where the tool is at this moment, ten frames into a return of 60, so that the finger
  // hits it.
  Press(glm::vec2(grabbedAt));
  // Longer than the rest of the return, so a movement still running would have carried the tool
  // away.
  Frames(60);
  EXPECT_TRUE(Near(At(tool), grabbedAt));
}

TEST_F(DragDropTest, BackToOriginPutsTheToolSkeletonToIdle) {
  for (bool hasIdle : {true, false}) {
    SCOPED_TRACE(hasIdle ? "with idle" : "without idle");
    logs.Clear();
    DragDrop* tool = MakeTool();
    auto* skeleton = tool->gameObject().AddComponent<SkeletonAnimation>();
    SkeletonLoadResult r = SkeletonJson::Parse(
        hasIdle ? R"({"bones": [{"name": "root"}], "animations": {"idle": {}, "work": {}}})"
                : R"({"bones": [{"name": "root"}], "animations": {"work": {}}})",
        "tool.json");
    ASSERT_TRUE(r) << (r.errors.empty() ? "" : r.errors[0]);
    skeleton->SetSkeletonData({"tool.json", r.data});
    // A looping animation gives the return something to replace. Without an "idle" it keeps
    // playing, which is why the loop flag is expected to be the opposite of hasIdle.
    skeleton->state()->SetAnimation(0, "work", true);
    tool->BackToOriginPos(0);
    // The second call is there to show that the missing animation is not logged again.
    tool->BackToOriginPos(0);
    TrackEntry* entry = skeleton->state()->GetCurrent(0);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->animation->name, hasIdle ? "idle" : "work");
    EXPECT_EQ(entry->loop, !hasIdle);
    EXPECT_EQ(logs.Count("has no \"idle\" animation"), hasIdle ? 0 : 1) << "logged once per tool";
  }
}

class ContactLensTest : public DragDropTest {
 protected:
  SpriteRenderer* Lens(ContactLens* tool, const char* name, glm::vec3 at) {
    GameObject* o = Create(name, &tool->transform());
    // A position in the scene, not relative to the tool, and set after the parent so that it holds
    // as given.
    o->transform().SetPosition(at);
    return o->AddComponent<SpriteRenderer>();
  }
};

TEST_F(ContactLensTest, TheLensIsHandedOverAfterTheDropAndLeavesWithTheFlight) {
  GameObject* eye = Create("Eye");
  // The tool needs a parent of its own, because that is who receives the lenses.
  GameObject* o = Create("Lens case", &eye->transform());
  o->transform().SetPosition({1, -2, 0});
  auto* tool = o->AddComponent<ContactLens>();
  tool->moveDistance = 5;  // 0.2 s drop
  tool->lenFront = Lens(tool, "Front", {1, -1, 0});
  tool->lenBack = Lens(tool, "Back", {1, -1.5f, 0});
  Frames(1);

  const float d = tool->DisplayToolFall(false);
  EXPECT_FLOAT_EQ(d, 0.2f);
  // The drop takes 5 / 25 = 0.2 s, or 12 frames: after 11 the lens still belongs to the tool,
  // after 13 it has changed hands.
  Frames(11);
  EXPECT_EQ(tool->lenFront->transform().parent(), &tool->transform()) << "not before the drop has ended";
  Frames(2);
  EXPECT_EQ(tool->lenFront->transform().parent(), &eye->transform());
  EXPECT_EQ(tool->lenBack->transform().parent(), &eye->transform());
  EXPECT_EQ(sounds, (std::vector<std::string>{"item_tren_troi_roi_xuong", "move_item"}));
  Frames(61);
  EXPECT_NEAR(tool->lenFront->transform().position().y, -1 + 1.2f, 1e-3f) << "the lens rose 1.2 in a second";

  tool->DisplayToolFlyAway(true);
  // The lenses are no longer children of the tool, so it has to hide them itself.
  EXPECT_FALSE(tool->lenFront->gameObject().activeSelf());
  EXPECT_FALSE(tool->lenBack->gameObject().activeSelf());

  // A second drop hands nothing over again: the lens stays with the eye.
  tool->DisplayToolFall(true);
  // Enough for another hand-over and a full rise, which would have taken the lens from 0.2 to 1.4.
  Frames(70);
  EXPECT_EQ(tool->lenFront->transform().parent(), &eye->transform());
  EXPECT_NEAR(tool->lenFront->transform().position().y, -1 + 1.2f, 1e-3f);
}

TEST_F(ContactLensTest, HideLensFadesEveryLensSpriteOutAndMissingOnesAreSkipped) {
  auto* tool = MakeTool<ContactLens>();
  SpriteRenderer* a = Lens(tool, "A", {1, -2, 0});
  SpriteRenderer* b = Lens(tool, "B", {1, -2, 0});
  // The empty reference in the middle must neither stop the loop nor keep B from fading.
  tool->lenMain = {Ref<SpriteRenderer>(a), Ref<SpriteRenderer>(), Ref<SpriteRenderer>(b)};
  // Not part of lenMain, yet faded with it.
  tool->lenFront = Lens(tool, "Front", {1, -2, 0});
  tool->HideLens();
  Frames(30);
  EXPECT_NEAR(a->color.a, 0.25f, 0.05f);  // out-quad: three quarters gone at half time
  EXPECT_TRUE(a->gameObject().activeSelf());
  // 61 frames complete the one-second fade; only then are the objects switched off, as A was still
  // active halfway.
  Frames(31);
  for (SpriteRenderer* s : {a, b, tool->lenFront.Get()}) {
    EXPECT_EQ(s->color.a, 0.f);
    EXPECT_FALSE(s->gameObject().activeSelf());
  }
}

}  // namespace
}  // namespace mk::test
