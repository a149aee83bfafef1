// The tool routines, the intro, final and win sequences, hint markers and
// the step sound table, timed in frames of the fixed 60 Hz step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "LevelFixture.h"
#include "TraceCapture.h"
#include "audio/SoundManager.h"
#include "core/ObjectPool.h"
#include "engine/audio/Audio.h"
#include "engine/render/Camera.h"
#include "engine/skeleton/AnimationReference.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "level/LevelServices.h"
#include "tools/TimerGamePlay.h"

namespace mk::test {
namespace {

using K = MakeupStep;

// Times are measured by counting frames, 60 to the second, from a state the test has reached
// itself. The usual order is camera, data, Load, then edits to steps and areas. The level sets
// itself up from the next frame on, so edits made before any frame runs are what it starts with.
class LevelRoutines : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    Audio::Init(true);
  }
  void TearDown() override {
    // Uninstalled before the base class drops the engine. A test may install an object from its
    // own stack, which is gone by now, and a level still alive calls the services when it is
    // destroyed.
    LevelServices::Install(nullptr);
    LevelTest::TearDown();
  }

  // An animation of the character's own skeleton.
  AnimationReferenceRef Anim(const std::string& name) {
    // Needs a loaded level, as the data is taken from its character. The one name serves both as
    // the reference's own name and as the animation looked up in that data.
    auto r = std::make_shared<AnimationReference>();
    r->name = name;
    r->data = level->character->skeletonData.data;
    r->animationName = name;
    return {r};
  }
  // Gives the step's tool a skeleton of the character's data set, for its own animations.
  SkeletonAnimation* ToolSkeleton(int step) {
    GameObject& tool = Step(step).tool->gameObject();
    // An existing skeleton is reused, so asking again for the same tool, or for another step that
    // shares it, gives the same component instead of a second one.
    auto* s = tool.GetComponent<SkeletonAnimation>();
    if (!s) {
      s = tool.AddComponent<SkeletonAnimation>();
      s->SetSkeletonData(level->character->skeletonData);
    }
    return s;
  }
  // Reads track 0 only. No state, no entry and an entry without an animation all give an empty
  // string, so callers can compare names without null checks.
  std::string TrackAnimation(SkeletonAnimation* s) {
    auto* e = s->state() ? s->state()->GetCurrent(0) : nullptr;
    return e && e->animation ? e->animation->name : "";
  }
  // Returns the number of frames run before the condition held, 0 if it held at once. At the limit
  // it records a failure and still returns the limit, so the test goes on. The condition is
  // checked before each frame and not after the last one.
  int FramesUntil(const std::function<bool()>& done, int limit = 1200) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return i;
      Frames(1);
    }
    ADD_FAILURE() << "not reached in " << limit << " frames";
    return limit;
  }
  // Size 5 is what the zoom figures in these tests are worked from: a ratio of 0.5 leads to 5 /
  // 0.5 = 10.
  Camera* MakeCamera(float size = 5) {
    auto* cam = Create("Main Camera")->AddComponent<Camera>();
    cam->orthographicSize = size;
    return cam;
  }
};

TEST_F(LevelRoutines, TheCommonRoutineWaitsForTheLongestAnimationUnlessItsKindDoesNotWait) {
  // Foundation waits 1.5 s (the longest of the area's 1.5 and the tool's own 1.5), plays the tool's idle
  // animation and hands back one frame later; a facial kind does not wait and plays no idle;
  // BOTOX waits but keeps its action animation.
  struct Case {
    K kind;
    double seconds;
    bool idleAfter;
  } cases[] = {{K::FOUNDATION, 1.5, true}, {K::FACIAL_FOAM_SPRAY, 0.0, false}, {K::BOTOX, 1.5, false}};
  for (const Case& c : cases) {
    // Restart comes first because it drops the old engine with everything in it and empties the
    // data folder. A case therefore never resumes from progress the one before it saved.
    Restart();
    MakeCamera();
    MakeData();
    Load("Steps.level.json");
    // The kind is swapped before a frame has run, so the whole step, set-up and intro included,
    // runs as this kind and not as the one in the level file.
    Step(0).makeupStep = c.kind;
    Area(0, 0).makeupAnimation = {{level->character, Anim("smile"), false}};
    SkeletonAnimation* tool = ToolSkeleton(0);
    Step(0).toolActionAnim = Anim("smile");
    Step(0).toolIdleAnim = Anim("idle");
    ASSERT_TRUE(RunToIdle(0));
    PutToolAt(0, TargetOf(0, 0));
    Frames(1);
    ASSERT_EQ(level->gameState, GameState::ACTION) << MakeupStepName(c.kind);
    // Counting starts after the frame that entered ACTION.
    const int frames = FramesUntil([&] { return level->gameState != GameState::ACTION; });
    // The extra frame is the one in which the routine hands back: 1.5 s gives 90 + 1 = 91 frames,
    // and a kind that does not wait gives 0 + 1 = 1.
    const int expected = static_cast<int>(std::lround(c.seconds * 60)) + 1;
    EXPECT_NEAR(frames, expected, 1) << MakeupStepName(c.kind);
    // Without an idle animation nothing replaces the action's entry on the track, so its name can
    // still be read there after the action is over.
    EXPECT_EQ(TrackAnimation(tool), c.idleAfter ? "idle" : "smile") << MakeupStepName(c.kind);
  }
}

TEST_F(LevelRoutines, EachDragKindsRoutineTakesItsMoveItsWaitAndItsToolsPlace) {
  // The area's animation lasts 1.5 s. Kinds that first move the tool onto the target (or its first
  // child) add the move's time; the facial kinds do not wait; the hiding kinds act without the tool
  // and bring it back for the second of two areas.
  struct Case {
    K kind;
    // Seconds spent moving the tool before the action, then seconds waited for the area's
    // animation. The two add up.
    double move, wait;
    // The first flag makes the goal of the move the target's child instead of the target itself.
    // The second says the tool is inactive while the action runs.
    bool movesToChild, hidden;
  } cases[] = {
      {K::FOUNDATION, 0, 1.5, false, false},       {K::FACIAL_FOAM_SPRAY, 0, 0, false, false},
      {K::PIMPLE_POPPING, 0.1, 1.5, false, false}, {K::LICE_SPRAY, 0.5, 1.5, true, false},
      {K::MAGGOTS_TWEEZERS, 0.5, 1.5, true, false}, {K::LIP_SKIN, 0.5, 1.5, true, false},
      {K::LIPOSUCTION, 0.5, 1.5, true, false},     {K::NAIL_CLIPPING, 0, 1.5, false, true},
      {K::CONTACT_LENS, 0, 1.5, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(MakeupStepName(c.kind));
    Restart();
    MakeCamera();
    MakeData();
    Load("Steps.level.json");
    Step(0).makeupStep = c.kind;
    Area(0, 0).makeupAnimation = {{level->character, Anim("smile"), false}};
    // The child sits well away from its target, far more than the 0.02 allowed below, so a move to
    // the wrong one of the two fails the check.
    GameObject* tip = Create("Tip", &Area(0, 0).target->transform());
    tip->transform().SetLocalPosition({0.3f, 0.2f, 0});
    ASSERT_TRUE(RunToIdle(0));
    // Within reach of the target, not on it: a move onto the target shows.
    PutToolAt(0, TargetOf(0, 0) + glm::vec3(0.25f, 0, 0));
    Frames(1);
    ASSERT_EQ(level->gameState, GameState::ACTION);
    GameObject& tool = Step(0).tool->gameObject();
    const int moveFrames = static_cast<int>(std::lround(c.move * 60));
    // One frame more than the move takes, so the tool has arrived when its place is read. A move
    // of 0.5 s gives 30 + 1 = 31 frames.
    Frames(static_cast<uint64_t>(moveFrames) + 1);
    float wx = 0, wy = 0;
    ASSERT_TRUE(level->WorkingPoint(Step(0), wx, wy));
    // Three outcomes: on the child, on the target, or, for kinds without a move, still 0.25 to the
    // side where the test put it.
    const glm::vec3 goal = c.movesToChild ? tip->transform().position()
                           : c.move > 0   ? TargetOf(0, 0)
                                          : TargetOf(0, 0) + glm::vec3(0.25f, 0, 0);
    EXPECT_NEAR(wx, goal.x, 0.02) << "working point after the move";
    EXPECT_NEAR(wy, goal.y, 0.02);
    EXPECT_EQ(tool.activeSelf(), !c.hidden) << "during the action";
    const int rest = FramesUntil([&] { return level->gameState != GameState::ACTION; });
    const int expected = static_cast<int>(std::lround((c.move + c.wait) * 60)) + 1;
    // The frames already run for the move count towards the total. For LIP_SKIN that is 31 plus
    // about 90 more, against (0.5 + 1.5) * 60 + 1 = 121.
    EXPECT_NEAR(moveFrames + 1 + rest, expected, 2);
    EXPECT_TRUE(tool.activeSelf()) << "back for the second area";
    EXPECT_FALSE(Step(0).tool->isLock);
  }
}

TEST_F(LevelRoutines, AHidingKindWithOneAreaLeavesItsToolHidden) {
  MakeCamera();
  MakeData();
  Load("Steps.level.json");
  Step(0).makeupStep = K::NAIL_DECOR;
  // Cut to one area before the first frame, so no second target is left for which the tool would
  // have to come back. With two areas a hiding kind shows its tool again, as the test above checks
  // with NAIL_CLIPPING.
  Step(0).stepInfo.resize(1);
  ASSERT_TRUE(RunToIdle(0));
  PutToolAt(0, TargetOf(0, 0));
  Frames(1);
  ASSERT_EQ(level->gameState, GameState::ACTION);
  FramesUntil([&] { return level->gameState != GameState::ACTION; });
  EXPECT_FALSE(Step(0).tool->gameObject().activeSelf());
}

TEST_F(LevelRoutines, ARazorRoutineClosesAfterATenthOfASecondOtherRubbingKindsAfterOne) {
  const struct {
    K kind;
    double seconds;
  } cases[] = {{K::RAZOR, 0.1}, {K::SCISSOR, 0.1}, {K::NAIL_FILE, 1.0}, {K::PEEL_SKIN, 1.0}, {K::POWDER, 1.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(MakeupStepName(c.kind));
    Restart();
    MakeCamera();
    MakeData();
    Load("Steps.level.json");
    Step(1).makeupStep = c.kind;
    // Step 0 counts as done, so the level replays it and stops for play at step 1. A saved kind
    // has to match the level's step at that index or the entry is skipped. Setting this after Load
    // is early enough, as no frame has run yet.
    Saved({{0, K::FOUNDATION}});
    ASSERT_TRUE(RunToIdle(1));
    ASSERT_FALSE(level->actionInScratch);
    // One rub at the edge of the layer: progress, far from done.
    PutToolAt(1, Area(1, 0).sc->transform().position() + glm::vec3(0.4f, 0.4f, 0));
    Frames(1);
    // The rub is noticed in the very next frame, and the count below starts from there. The flag
    // stays up until the routine closes: about 6 frames for a razor, 60 for a nail file.
    ASSERT_TRUE(level->actionInScratch);
    const int frames = FramesUntil([&] { return !level->actionInScratch; });
    EXPECT_NEAR(frames, std::lround(c.seconds * 60), 2);
    EXPECT_EQ(level->gameState, GameState::IDLE) << "rubbing routines never leave IDLE";
  }
}

TEST_F(LevelRoutines, TheFinalSequenceWaitsAsItsKindSaysBeforeTheNextStep) {
  // From FINAL to the next step's set-up: the shower drips 1 s, the powder settles 2 s, the others go on at once.
  const struct {
    K kind;
    double seconds;
  } cases[] = {{K::FOUNDATION, 0}, {K::FACIAL_SHOWER, 1.0}, {K::POWDER, 2.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(MakeupStepName(c.kind));
    Restart();
    TraceCapture trace;
    MakeCamera();
    MakeData();
    Load("Steps.level.json");
    Step(0).makeupStep = c.kind;
    ASSERT_TRUE(RunToIdle(0));
    PutToolAt(0, TargetOf(0, 0));
    // IDLE alone would hold at once, since the tool has only just been placed and no frame has
    // run. The finished flag makes the wait last through the first area's action.
    RunUntil([&] { return level->gameState == GameState::IDLE && Area(0, 0).isFinish; });
    PutToolAt(0, TargetOf(0, 1));
    RunUntil([&] { return level->currentStep == 1; });
    // Both start at -1 for "not seen", and only the first matching line of each is taken, so later
    // steps and their own FINAL do not move the measured times.
    double final = -1, next = -1;
    for (auto& l : trace.Lines()) {
      if (l["type"] == "state" && l["to"] == "FINAL" && final < 0) final = l["t"];
      if (l["type"] == "step" && l["index"] == 1 && next < 0) next = l["t"];
    }
    // Without this a run that never reached FINAL would be measured from -1.
    ASSERT_GE(final, 0);
    EXPECT_NEAR(next - final, c.seconds, 2.5 / 60);
  }
}

TEST_F(LevelRoutines, TheNextStepsToolFallsInPlaceEvenWhileItsLastFlightWasUnderWay) {
  // Steps 0 and 1 share the sponge: step 0's final hands over at once, while the sponge is still
  // on its 0.5 s wait before flying off. The fall of step 1 takes it; the flight and its hide never come.
  MakeCamera();
  MakeData();
  Load("Steps.level.json");
  DragDrop* sponge = Step(0).tool.Get();
  // The test means something only while both steps share one tool, so a change to the level file
  // that separates them stops it here.
  ASSERT_EQ(sponge, Step(1).tool.Get());
  ASSERT_TRUE(RunToIdle(0));
  PutToolAt(0, TargetOf(0, 0));
  RunUntil([&] { return level->gameState == GameState::IDLE && Area(0, 0).isFinish; });
  PutToolAt(0, TargetOf(0, 1));
  ASSERT_TRUE(RunToIdle(1));
  // Far longer than the 0.5 s wait, so a flight that had not been cancelled would have carried the
  // sponge off by the time its place is read.
  Seconds(3);
  EXPECT_TRUE(sponge->gameObject().activeSelf());
  EXPECT_NEAR(sponge->transform().position().x, sponge->originPos.x, 1e-3);
  EXPECT_NEAR(sponge->transform().position().y, sponge->originPos.y, 1e-3);
}

TEST_F(LevelRoutines, HintMarkersShowOnlyForTheKindsAndSizesThatTakeThem) {
  const struct {
    int step;
    K kind;
    int areas;  // 0: as the level has them
    // Ten areas still get a marker each, while with eleven the step shows none at all rather than
    // the first ten.
    size_t markers;
  } cases[] = {
      {0, K::FOUNDATION, 10, 10}, {0, K::FOUNDATION, 11, 0}, {0, K::PIMPLE_POPPING, 0, 0},
      {0, K::FACIAL_SHOWER, 0, 0}, {0, K::EYESLASHES, 0, 0},  {0, K::FACIAL_FOAM_SPRAY, 0, 0},
      {1, K::MAKEUP_REMOVAL, 0, 0}, {2, K::MASCARA, 0, 1},   {2, K::EYE_BROWN_LINER, 0, 1},
      {2, K::LIPSTICK, 0, 0},      {4, K::FACEPAINTING, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << MakeupStepName(c.kind) << " " << c.areas);
    Restart();
    MakeCamera();
    MakeData();
    Load("Steps.level.json");
    level->hintCircle = Create("Hint");
    Step(c.step).makeupStep = c.kind;
    if (c.areas > 0) {
      // Copied out of the vector first, because assign must not be given a reference to an element
      // of the vector it refills.
      const Ref<MakeupStepInfo> first = Step(c.step).stepInfo[0];
      // Every entry refers to the same area. The number of areas is what matters here, and
      // repeating one avoids building ten or eleven of them.
      Step(c.step).stepInfo.assign(static_cast<size_t>(c.areas), first);
    }
    std::vector<StageStepData> saved;
    // Each entry takes its kind from the level itself, so none is skipped as a mismatch and the
    // replay runs up to the step under test. With step 0 the list stays empty and nothing is
    // replayed.
    for (int i = 0; i < c.step; ++i) saved.push_back({i, Step(i).makeupStep});
    Saved(saved);
    ASSERT_TRUE(RunToIdle(c.step));
    EXPECT_EQ(level->listHint.size(), c.markers);
  }
}

TEST_F(LevelRoutines, ZoomTimesFollowTheSizeChangeOrTheMoveAlone) {
  struct Case {
    // The camera is expected to end at 5 / ratio, so a ratio above 1 zooms in and one below 1
    // zooms out.
    float startSize, ratio;
    glm::vec3 start, target;
    // A size change takes 0.3 s for each unit: from 5 to 10 is 5 * 0.3 = 1.5 s. A move without a
    // size change takes 0.75 s here, and with neither the routine ends at once.
    double seconds;
  } cases[] = {
      {5, 5.f / 4.5f, {0, 0, -10}, {0, 0, 0}, 0.15},  // size only: |5 - 4.5| * 0.3
      {5, 1, {0, 0, -10}, {2, 1, 0}, 0.75},           // a move without a size change
      {5, 1, {0, 0, -10}, {0, 0, 0}, 0.0},            // nothing to do
      {5, 0.5f, {0, 0, -10}, {1, 0, 0}, 1.5},         // size 5 to 10, long enough with its move
  };
  for (const Case& c : cases) {
    Restart();
    Camera* cam = MakeCamera(c.startSize);
    cam->transform().SetPosition(c.start);
    GameObject* goal = Create("Goal");
    goal->transform().SetPosition(c.target);
    // Created inactive, so it does not start a set-up of its own. It only supplies the Zoom
    // routine, which runs on the camera.
    auto* l = Create("Level", nullptr, false)->AddComponent<LevelMakeUp>();
    RoutineHandle h = cam->StartRoutine(l->Zoom(c.ratio, goal));
    const int frames = FramesUntil([&] { return !detail::IsRoutineRunning(h.id); });
    EXPECT_NEAR(frames, std::lround(c.seconds * 60), 1) << c.seconds;
    EXPECT_NEAR(cam->orthographicSize, 5 / c.ratio, 1e-3);
    EXPECT_NEAR(cam->transform().position().x, c.target.x, 1e-3);
    // The goal lies at z 0 and the camera at z -10. Following the goal in z as well would put the
    // camera into the plane it looks at.
    EXPECT_FLOAT_EQ(cam->transform().position().z, c.start.z) << "z stays";
  }
}

TEST_F(LevelRoutines, HintMarkersShowAfterTheZoomAndGoOnePerTarget) {
  MakeCamera();
  MakeData();
  Load("Steps.level.json");
  GameObject* marker = Create("Hint");
  level->hintCircle = marker;
  ASSERT_TRUE(RunToIdle(0));
  ASSERT_EQ(level->listHint.size(), 2u);
  // Counts list entries, not objects: a marker that listHint holds twice and that sits under this
  // target adds 2.
  auto markersUnder = [&](int area) {
    Transform& t = Area(0, area).target->transform();
    int n = 0;
    for (int i = 0; i < t.childCount(); ++i)
      for (auto& h : level->listHint) n += h.Get() == &t.GetChild(i)->gameObject() ? 1 : 0;
    return n;
  };
  EXPECT_EQ(markersUnder(0), 1);
  EXPECT_EQ(markersUnder(1), 1);
  // The second target is worked on first, so a marker removed merely by its place in the list
  // would show up as the wrong one.
  PutToolAt(0, TargetOf(0, 1));
  Frames(1);
  EXPECT_EQ(markersUnder(0), 1);
  EXPECT_EQ(markersUnder(1), 0) << "only the worked-on target loses its marker";
  // The hidden marker went back to the pool kept for this prefab and waits there for reuse.
  EXPECT_EQ(ObjectPool::IdleCount(marker), 1u);

  // The idle marker comes back for a later show: listHint holds it twice, and it goes back once.
  level->ShowHint();
  EXPECT_EQ(level->listHint.size(), 4u);
  GameObject* again = level->listHint.back().Get();
  ASSERT_NE(again, nullptr);
  // HideHint takes the target, which is the marker's parent, so the marker's own place in the
  // hierarchy gives the argument.
  level->HideHint(&again->transform().parent()->gameObject().transform());
  // A destroyed object may go only with the next frame, so one is run before the reference is
  // tested.
  Frames(1);
  EXPECT_TRUE(level->listHint.back()) << "a marker listed twice is recycled, not destroyed";
}

TEST_F(LevelRoutines, TheWinComesTheZoomTimePlusTwoSecondsAfterTheLastStepWithTheBackgroundChangeAtOne) {
  TraceCapture trace;
  GameObject* sounds = Create("SoundManager", nullptr, false);
  // The object is still inactive here, so soundIntro is set before the component starts.
  sounds->AddComponent<SoundManager>()->soundIntro = "";
  sounds->SetActive(true);
  MakeCamera();
  MakeData();
  Load("Steps.level.json");
  level->zoomFinish = 0.5f;  // size 5 to 10: a 1.5 s zoom
  auto& bg = Listen(EventID::ChangeBGWin);
  auto& win = Listen(EventID::WinLevel);
  // Saved up to the step before last: the replay ends in the last step's intro.
  Saved({{0, K::FOUNDATION}, {1, K::MAKEUP_REMOVAL}, {2, K::LIPSTICK}, {3, K::FADE_SCENE}});
  ASSERT_TRUE(RunToIdle(4));
  // The level is put into its closing state by hand and the win sequence started directly, so the
  // frame count does not include finishing the last step.
  level->SwitchState(GameState::FINAL);
  level->changeState = true;
  const int start = static_cast<int>(engine->time().frameCount);
  level->StartRoutine(level->HandleWin());
  FramesUntil([&] { return !bg.empty(); });
  // 90 frames of zoom, as the size goes from 5 to 10 at 0.3 s a unit, then 60 for the second
  // before the background changes.
  EXPECT_NEAR(static_cast<int>(engine->time().frameCount) - start, 90 + 60, 2);
  FramesUntil([&] { return !win.empty(); });
  // The win comes one more second later, at 90 + 120 = 210 frames from the start.
  EXPECT_NEAR(static_cast<int>(engine->time().frameCount) - start, 90 + 120, 2);
  // The jingle in the frame of the win, once.
  std::vector<int> jingles;
  for (auto& l : trace.OfType("sound"))
    if (l["name"] == "end_level_bling_bling") jingles.push_back(l["frame"]);
  ASSERT_EQ(jingles.size(), 1u);
  int winFrame = -1;
  for (auto& l : trace.OfType("event"))
    if (l["name"] == "WinLevel") winFrame = l["frame"];
  // Compared exactly and without a tolerance: both lines must carry the same frame number.
  EXPECT_EQ(jingles[0], winFrame);
}

TEST_F(LevelRoutines, Level41AsksOnceAboutItsUndoneSpecialStepThenWins) {
  MakeCamera();
  MakeData();
  Load("Steps.level.json");
  // Renamed before the first frame, so the level goes by this name from its set-up on.
  level->gameObject().SetName("Level_41");
  auto& ask = Listen(EventID::AskSpecialStep);
  auto& win = Listen(EventID::WinLevel);
  ASSERT_TRUE(RunToIdle(0));
  // Jumps to the last step, so that HandleWin finds the level at its end without playing the steps
  // between.
  level->currentStep = static_cast<int32_t>(level->stepDatas.size()) - 1;
  level->CurrentRecord()->specialStep = true;
  level->StartRoutine(level->HandleWin());
  Frames(1);
  EXPECT_EQ(ask.size(), 1u);
  EXPECT_TRUE(win.empty());
  // Until this answer arrives the win is held back. Answering false lets it go ahead, and the
  // question must not come a second time.
  EventDispatcher::Instance()->PostEvent(EventID::ContinueFinish, false);
  FramesUntil([&] { return !win.empty(); });
  EXPECT_EQ(ask.size(), 1u) << "asked once";
}

TEST_F(LevelRoutines, AnActionsToolHideDoesNotFireOnceTheToolIsBack) {
  MakeCamera();
  MakeData();
  Load("Steps.level.json");
  // No animations: the action is over within a frame, long before its 0.5 s hide.
  Area(0, 0).hideToolBeforeNextStep = true;
  ASSERT_TRUE(RunToIdle(0));
  PutToolAt(0, TargetOf(0, 0));
  Frames(1);
  FramesUntil([&] { return level->gameState == GameState::IDLE; });
  // 40 frames are about 0.67 s, past the 0.5 s at which the hide would have fired.
  Frames(40);
  EXPECT_TRUE(Step(0).tool->gameObject().activeSelf());
}

TEST_F(LevelRoutines, ALongActionHidesItsToolAtHalfASecondAndShowsItAgainAfterItsWait) {
  MakeCamera();
  MakeData();
  Load("Steps.level.json");
  Area(0, 0).hideToolBeforeNextStep = true;
  Area(0, 0).makeupAnimation = {{level->character, Anim("smile"), false}};  // 1.5 s
  GameObject& tool = Step(0).tool->gameObject();
  ASSERT_TRUE(RunToIdle(0));
  PutToolAt(0, TargetOf(0, 0));
  Frames(1);
  ASSERT_EQ(level->gameState, GameState::ACTION);
  // Counted from the frame that entered ACTION: 28 frames are 0.47 s, and the 3 below make 31, or
  // 0.52 s, so the two checks stand on either side of the hide.
  Frames(28);
  EXPECT_TRUE(tool.activeSelf()) << "before 0.5 s";
  Frames(3);
  EXPECT_FALSE(tool.activeSelf()) << "after 0.5 s";
  // 89 frames in all, 1.48 s, just short of the wait's end. The 4 below make 93, or 1.55 s, just
  // past it.
  Frames(58);
  EXPECT_FALSE(tool.activeSelf()) << "still acting";
  Frames(4);
  EXPECT_TRUE(tool.activeSelf()) << "back after the 1.5 s wait";
}

TEST_F(LevelRoutines, AWoundDressingThatIsTheLastStepEndsSilentlyButStillShowsItsResult) {
  // The last step (a drawing): the dressing skips its area's animations, its sound and its final
  // animations; the slots, tints and final objects are applied all the same. Face painting plays them.
  for (K kind : {K::WOUND_DRESSINGS, K::FACEPAINTING}) {
    SCOPED_TRACE(MakeupStepName(kind));
    Restart();
    MakeCamera();
    MakeData();
    Load("Steps.level.json");
    Step(4).makeupStep = kind;
    Area(4, 0).makeupAnimation = {{level->character, Anim("smile"), false}};
    Step(4).finalAnimData = {{level->character, Anim("smile"), false}};
    Step(4).changeSlot = {{"mouth", "mouth_smile"}};
    Saved({{0, K::FOUNDATION}, {1, K::MAKEUP_REMOVAL}, {2, K::LIPSTICK}, {3, K::FADE_SCENE}});
    ASSERT_TRUE(RunToIdle(4));
    auto& win = Listen(EventID::ChangeBGWin);
    // The guide starts active and is switched off when the step's result is applied, so it shows
    // that this happened even for the kind that plays no animation.
    Transform* guideAt = level->transform().Find("Steps/Star/Area/Guide");
    ASSERT_TRUE(guideAt);
    GameObject* guide = &guideAt->gameObject();
    ASSERT_TRUE(guide->activeSelf());
    std::string played;
    // Stands in for the finished drawing, so no strokes have to be made.
    EventDispatcher::Instance()->PostEvent(EventID::WinDraw);
    for (int i = 0; i < 400 && win.empty(); ++i) {
      // Looked at in every frame up to the background change, because another animation may have
      // taken the track by then and a single look at the end could miss it.
      if (TrackAnimation(level->character.Get()) == "smile") played = "smile";
      Frames(1);
    }
    // The same animation is set on the area and on the step's final data, so an empty result for
    // the dressing means that neither of them played.
    EXPECT_EQ(played, kind == K::WOUND_DRESSINGS ? "" : "smile");
    EXPECT_EQ(level->character->skeleton()->FindSlot("mouth")->AttachmentName(), std::string("mouth_smile"));
    EXPECT_FALSE(guide->activeSelf());
  }
}

// Keeps the advert calls in the order they came, one string each, so a test can check their
// arguments and their sequence together.
class RecordingServices : public LevelServices {
 public:
  void ShowMREC(const std::string& placement, const std::string& itemId) override {
    asked.push_back("show " + placement + " " + itemId);
  }
  void HideMREC() override { asked.push_back("hide"); }
  std::vector<std::string> asked;
};

TEST_F(LevelRoutines, TheCountdownsAdvertGoesWithTheCountdownOrWithTheLevel) {
  RecordingServices ads;
  LevelServices::Install(&ads);
  for (bool leave : {false, true}) {
    Restart();
    // Cleared after Restart and not before it, since destroying the previous case's level may
    // itself call the services.
    ads.asked.clear();
    MakeCamera();
    MakeData();
    Load("Steps.level.json");
    Step(3).makeupStep = K::CUCUMBER;
    // Attached before the first frame. A countdown step that has none ends at once and would never
    // stay in ACTION.
    Step(3).timerGamePlay = Create("Countdown")->AddComponent<TimerGamePlay>();
    Saved({{0, K::FOUNDATION}, {1, K::MAKEUP_REMOVAL}, {2, K::LIPSTICK}});
    ASSERT_TRUE(RunUntil([&] { return level->gameState == GameState::ACTION && level->currentStep == 3; }));
    EXPECT_EQ(ads.asked, std::vector<std::string>{"show AutoStepIngame AutoStepIngame"});
    if (leave) {
      // Destroy takes effect later, which is why a frame runs before the calls are counted.
      // Leaving the level mid-countdown has to hide the advert just as finishing does.
      scene().Destroy(&level->gameObject());
    } else {
      // The step stays in ACTION for the whole countdown, 4 s, then finishes.
      const int frames = FramesUntil([&] { return level->gameState != GameState::ACTION; });
      EXPECT_NEAR(frames, 240, 2);
      RunUntil([&] { return level->gameState == GameState::FINAL; });
    }
    Frames(1);
    EXPECT_EQ(ads.asked.size(), 2u) << leave;
    // The check above does not stop the test, so the size is tested again before the second entry
    // is read.
    if (ads.asked.size() == 2) {
      EXPECT_EQ(ads.asked[1], "hide");
    }
  }
}

TEST_F(LevelRoutines, APageTurnedDuringTheIntroFinishesTheCurlStepOnceItIsReady) {
  MakeCamera();
  MakeData();
  Load("Steps.level.json");
  Step(0).makeupStepType = MakeupStepType::CURL;
  ASSERT_TRUE(RunToState(GameState::INTRO, 0));
  EventDispatcher::Instance()->PostEvent(EventID::CurlSuccess);
  // The page turn is taken in during the intro without changing the state. It is acted on only
  // when the step is ready, as going from INTRO straight to FINAL is refused with the log line
  // looked for below.
  EXPECT_EQ(level->gameState, GameState::INTRO);
  // FINAL can be over between two looks at the state, so having moved on to a later step counts as
  // well.
  ASSERT_TRUE(RunUntil([&] { return level->gameState == GameState::FINAL || level->currentStep > 0; }));
  EXPECT_FALSE(logs.Contains("[STATE] ERROR: INTRO to FINAL"));
}

TEST_F(LevelRoutines, ALayerPaintedBackCompletelyFinishesItsRestoreStep) {
  MakeCamera();
  MakeData();
  Load("Scratch.level.json");
  Saved({{0, K::MAKEUP_REMOVAL}});
  ASSERT_TRUE(RunToIdle(1));
  ScratchLayer* sc = Area(1, 0).sc.Get();
  ASSERT_NE(sc, nullptr);
  // Painted over every point: the reading is exactly 0, as it is before any rub.
  const glm::vec3 c = sc->transform().position();
  // Steps of 0.05 across two units each way, about 41 by 41 rubs, close enough together to leave
  // no gap.
  for (float y = -1.f; y <= 1.f; y += 0.05f)
    for (float x = -1.f; x <= 1.f; x += 0.05f) sc->Rub(c + glm::vec3(x, y, 0));
  ASSERT_EQ(sc->erasedFraction(), 0.f);
  ASSERT_EQ(sc->trueErasedFraction(), 0.f);
  // The rubs above went straight to the layer. Only with the tool on it does the level itself
  // notice the work, and it must then finish although the fraction reads 0.
  PutToolAt(1, c);
  EXPECT_TRUE(RunUntil([&] { return level->gameState == GameState::FINAL || level->currentStep != 1; }, 120));
}

// The sound table: what each call asks the sound manager for, and when.
class StepSounds : public LevelRoutines {
 protected:
  struct Heard {
    std::string op;  // "start" for a play, loop or a request dropped as busy; "stop"
    std::string name;
    // Seconds since the call under test, not since the trace began.
    double at;
  };
  // Calls HandleSound on a level whose steps are `kinds`, at step `current`, and
  // lists what the trace heard in the next 8 s.
  std::vector<Heard> Call(std::vector<K> kinds, int current, GameState state, int type) {
    Restart();
    TraceCapture trace;
    GameObject* o = Create("SoundManager", nullptr, false);
    o->AddComponent<SoundManager>()->soundIntro = "";
    o->SetActive(true);
    Frames(1);
    // Inactive, so it runs no set-up and no states of its own, and the one HandleSound call below
    // is its only source of sounds.
    auto* l = Create("Level", nullptr, false)->AddComponent<LevelMakeUp>();
    for (K k : kinds) l->stepDatas.emplace_back().makeupStep = k;
    l->currentStep = current;
    // The flag has to be down, as a level still in set-up is silent.
    l->isSetup = false;
    { Trace::Line("mark"); }
    l->HandleSound(state, type);
    // Long enough for the latest cue in the tables, 6.5 s after the call.
    Seconds(8);
    std::vector<Heard> out;
    double t0 = 0;
    for (auto& line : trace.Lines()) {
      // The mark is written right before the call and gives the zero point: a cue traced at t is
      // listed at t minus t0.
      if (line["type"] == "mark") t0 = line["t"].get<double>();
      if (line["type"] != "sound") continue;
      const std::string op = line["op"];
      // A request dropped because its name is still playing counts as a start here. The tables say
      // what is asked for and when, which does not depend on how long a clip lasts.
      out.push_back({op == "stop" ? "stop" : "start", line["name"], line["t"].get<double>() - t0});
    }
    return out;
  }
};

TEST_F(StepSounds, EachRowPlaysItsNamesAtItsTimes) {
  struct Case {
    std::vector<K> kinds;
    int current;
    GameState state;
    // The target's sound type, which picks among the variants of one kind. PIMPLE_POPPING plays
    // its pair once for type 0 and again 4.5 s later for type 1, ends on another name for type 2
    // and is silent for type 3.
    int type;
    // In the order heard, stops included. An empty list means the call must stay silent.
    std::vector<Heard> expected;
  };
  using S = GameState;
  const Case cases[] = {
      {{K::PIMPLE_POPPING}, 0, S::ACTION, 1,
       {{"start", "choc_mun", 0}, {"start", "nan_mun", 2}, {"start", "choc_mun", 4.5}, {"start", "nan_mun", 6.5}}},
      {{K::PIMPLE_POPPING}, 0, S::ACTION, 2, {{"start", "choc_mun", 0}, {"start", "vo_mun", 2}}},
      {{K::PIMPLE_POPPING}, 0, S::ACTION, 3, {}},
      {{K::RAZOR}, 0, S::ACTION, 1, {{"start", "tong_do", 0}}},
      {{K::RAZOR}, 0, S::FINAL, 0, {{"stop", "cao_rau", 0}, {"stop", "tong_do", 0}}},
      {{K::NAIL_CLIPPING}, 0, S::ACTION, 0,
       {{"start", "cat_mong", 0.2}, {"start", "cat_mong", 0.8}, {"start", "cat_mong", 1.7}, {"start", "cat_mong", 2.5},
        {"start", "cat_mong", 4.0}, {"start", "cat_mong", 5.1}}},
      {{K::FOREIGN_OBJ_CLIP}, 0, S::ACTION, 0, {{"start", "gap_kinh", 0}, {"start", "gap_kinh", 3}}},
      {{K::FOREIGN_OBJ_CLIP}, 0, S::ACTION, 2,
       {{"start", "lay_ray_tai", 1}, {"start", "lay_ray_tai", 2.1}, {"start", "lay_ray_tai", 3.2}}},
      {{K::FOREIGN_OBJ_CLIP}, 0, S::ACTION, 4, {{"start", "xit_nuoc", 1}}},
      {{K::MAGGOTS_TWEEZERS}, 0, S::ACTION, 0, {{"start", "gap_roi", 0.9}, {"stop", "bo_bo", 0.9}}},
      {{K::BANDAGES}, 0, S::ACTION, 5,
       {{"start", "keo_cat_toc", 0.3}, {"start", "keo_cat_toc", 1.3}, {"start", "keo_cat_toc", 2.3}}},
      {{K::NOSE_WAX}, 0, S::ACTION, 0, {{"start", "wax_mui", 0.5}, {"start", "wax_mui", 3.8}}},
      {{K::NOSE_WAX}, 0, S::INTRO, 0, {{"start", "ngoay_mat_na_trong_bat", 0}}},
      {{K::FACIAL_SHOWER}, 0, S::ACTION, 0, {}},
      {{K::DRYER}, 0, S::IDLE, 0, {{"start", "may_say", 0}}},
      {{K::DRYER}, 0, S::FINAL, 0, {{"stop", "may_say", 0}}},
      // The crawling loops while the tweezers step is current or still to come, in any step's IDLE.
      {{K::FOUNDATION, K::MAGGOTS_TWEEZERS, K::LIPSTICK}, 0, S::IDLE, 0, {{"start", "bo_bo", 0}}},
      {{K::FOUNDATION, K::MAGGOTS_TWEEZERS, K::LIPSTICK}, 1, S::IDLE, 0, {{"start", "bo_bo", 0}}},
      {{K::FOUNDATION, K::MAGGOTS_TWEEZERS, K::LIPSTICK}, 2, S::IDLE, 0, {}},
      {{K::POWDER}, 0, S::IDLE, 0, {{"start", "xit_phan_rom", 0}}},
      {{K::POWDER}, 0, S::FINAL, 0, {{"stop", "xit_phan_rom", 0}}},
      {{K::FACIAL_SHOWER}, 0, S::IDLE, 0, {{"start", "xit_nuoc", 0}}},
      {{K::FACIAL_SHOWER}, 0, S::FINAL, 0, {{"stop", "xit_nuoc", 0}}},
      {{K::PIMPLE_POPPING}, 0, S::ACTION, 0, {{"start", "choc_mun", 0}, {"start", "nan_mun", 2}}},
      {{K::RAZOR}, 0, S::ACTION, 0, {{"start", "cao_rau", 0}}},
      {{K::RAZOR}, 0, S::ACTION, 2, {}},
      {{K::NAIL_CLIPPING}, 0, S::ACTION, 1,
       {{"start", "cat_mong", 0.1}, {"start", "cat_mong", 0.9}, {"start", "cat_mong", 2.1}, {"start", "cat_mong", 2.9},
        {"start", "cat_mong", 3.6}, {"start", "cat_mong", 4.0}, {"start", "cat_mong", 5.2}, {"start", "cat_mong", 6.2}}},
      {{K::NAIL_CLIPPING}, 0, S::ACTION, 2, {}},
      {{K::FOREIGN_OBJ_CLIP}, 0, S::ACTION, 1, {{"start", "cat_nhan", 0}}},
      {{K::FOREIGN_OBJ_CLIP}, 0, S::ACTION, 3, {{"start", "gap_airpod", 1}}},
      {{K::FOREIGN_OBJ_CLIP}, 0, S::ACTION, 5, {}},
      // Nothing of the other states sounds on a kind's action, and a kind without a row is silent.
      {{K::DRYER}, 0, S::ACTION, 0, {}},
      {{K::FOUNDATION}, 0, S::IDLE, 0, {}},
      {{K::FOUNDATION}, 0, S::FINAL, 0, {}},
      {{K::WOUND_DRESSINGS}, 0, S::ACTION, 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<Heard> heard = Call(c.kinds, c.current, c.state, c.type);
    const std::string what = std::string(MakeupStepName(c.kinds[static_cast<size_t>(c.current)])) + " " +
                             GameStateName(c.state) + " " + std::to_string(c.type);
    // Stops the test on a different count, so the loop below never reads past the expected list.
    ASSERT_EQ(heard.size(), c.expected.size()) << what;
    for (size_t i = 0; i < heard.size(); ++i) {
      EXPECT_EQ(heard[i].op, c.expected[i].op) << what << " #" << i;
      EXPECT_EQ(heard[i].name, c.expected[i].name) << what << " #" << i;
      // One and a half frames of slack, as a cue can only sound on a frame boundary.
      EXPECT_NEAR(heard[i].at, c.expected[i].at, 1.5 / 60) << what << " #" << i;
    }
  }
}

TEST_F(StepSounds, EachKindsActionAndIntroCueIsItsOwnName) {
  // The rows that play one name at once, whatever the target's sound type.
  const std::vector<std::pair<K, const char*>> action = {
      {K::FACIAL_FOAM_SPRAY, "xit_bot_rua_mat"}, {K::SPRAY_MASK, "quet_mat_na_len_mat"},
      {K::CONCEALER, "quet_mat_na_len_mat"},     {K::CUSHION, "quet_mat_na_len_mat"},
      {K::WAX, "quet_mat_na_len_mat"},           {K::CLEAR_MASK, "bot_bien_lau_mat"},
      {K::FOUNDATION, "danh_kem_nen"},           {K::EYE_SHADOW, "danh_mat_2"},
      {K::EYE_BROWN_LINER, "ke_long_may"},       {K::MASCARA, "chuot_mascara"},
      {K::LIPSTICK, "danh_son"},                 {K::LIP_BAM, "danh_son"},
      {K::BLUSH, "danh_ma"},                     {K::CUCUMBER, "dem_nguoc_3s"},
      {K::LICE_SPRAY, "xit_ran"},                {K::APPLY_MEDICINE, "boi_thuoc"},
      {K::SPRAY_FOUNDATION, "xit_kem_nen"},      {K::SHAMPPOO, "xit_kem_nen"},
      {K::BOTOX, "tiem_botox"},                  {K::LIPOSUCTION, "tiem_botox"},
      {K::COMB, "xoa_bot_goi_dau"},              {K::SCISSOR, "keo_cat_toc"},
      {K::CONTACT_LENS, "deo_contact_lens"},     {K::LIP_SKIN, "giat_da_chet"},
      {K::MAKEUP_REMOVAL, "tay_trang"},          {K::BRUSH_TEETH, "danh_rang"},
      {K::WATER_TOOTHPICK, "tam_nuoc"},          {K::BRACE, "nieng_thanh_cong"},
      {K::PEEL_SKIN, "got_sung"},                {K::NAIL_PAINTING, "to_mong"},
      {K::NAIL_FILE, "mai_mong"},                {K::PEEL_OFF_WAX, "lot_wax"},
      {K::HAIR_PULLING, "nho_long"},
  };
  // A null name marks a kind that has no cue in its intro.
  const std::vector<std::pair<K, const char*>> intro = {
      {K::SPRAY_MASK, "ngoay_mat_na_trong_bat"}, {K::WAX, "ngoay_mat_na_trong_bat"},
      {K::FOUNDATION, "xit_kem_nen"},            {K::EYE_SHADOW, "co_danh_mat_1"},
      {K::BLUSH, "co_danh_mat_1"},               {K::MASCARA, "rut_mascara_ra_khoi_lo"},
      {K::APPLY_MEDICINE, "mo_nap_lo_thuoc"},    {K::BOTOX, "kim_tiem_intro"},
      {K::MAKEUP_REMOVAL, "do_nuoc_tay_trang"},  {K::BRUSH_TEETH, "bop_kem_danh_rang"},
      {K::LIPSTICK, nullptr},                    {K::RAZOR, nullptr},
  };
  for (auto [state, rows] : {std::pair{GameState::ACTION, &action}, std::pair{GameState::INTRO, &intro}})
    for (auto [kind, name] : *rows) {
      SCOPED_TRACE(testing::Message() << MakeupStepName(kind) << " " << GameStateName(state));
      // Type 7 is used by no variant in the table above, so a row that sounds here does not depend
      // on the type.
      std::vector<Heard> heard = Call({kind}, 0, state, 7);
      if (!name) {
        EXPECT_TRUE(heard.empty());
        continue;
      }
      ASSERT_EQ(heard.size(), 1u);
      EXPECT_EQ(heard[0].op, "start");
      EXPECT_EQ(heard[0].name, name);
      EXPECT_NEAR(heard[0].at, 0, 1.5 / 60);
    }
}

TEST_F(StepSounds, TwoClippingSeriesOverlapAndADueNameStillPlayingIsNotStartedAgain) {
  Restart();
  TraceCapture trace;
  GameObject* o = Create("SoundManager", nullptr, false);
  o->AddComponent<SoundManager>()->soundIntro = "";
  o->SetActive(true);
  Frames(1);
  // How long the clip holds its name.
  SoundManager::PlayBattle("cat_mong", false);
  int held = 0;
  while (SoundManager::IsPlaying("cat_mong") && held < 600) Frames(1), ++held;
  // A clip that never played would give a length of 0 and leave nothing to overlap.
  ASSERT_GT(held, 0);
  // Measured instead of written down, so the expected list follows the sound file if it changes.
  const double length = held / 60.0;
  auto* l = Create("Level", nullptr, false)->AddComponent<LevelMakeUp>();
  l->stepDatas.emplace_back().makeupStep = K::NAIL_CLIPPING;
  l->isSetup = false;
  { Trace::Line("mark"); }
  l->HandleSound(GameState::ACTION, 0);
  Seconds(1);
  l->HandleSound(GameState::ACTION, 0);
  // With the second before it this makes 8 s, past the last cue of the later series at 5.1 + 1 =
  // 6.1 s.
  Seconds(7);
  // Every cue of both series is asked for; one due within the clip's length of the last start is dropped.
  std::vector<double> due;
  // The second series is the first moved by 1 s. Sorted together they begin 0.2, 0.8, 1.2, 1.7,
  // 1.8, so cues of the two series come as close as 0.1 s.
  for (double at : {0.2, 0.8, 1.7, 2.5, 4.0, 5.1}) due.push_back(at), due.push_back(at + 1);
  std::sort(due.begin(), due.end());
  std::vector<std::string> want;
  // Far enough back that the first cue can never count as busy.
  double lastStart = -100;
  for (double at : due) {
    // Measured from the last cue that really started, as a dropped one does not extend the clip.
    // With a length of 0.3 s the cue at 1.7 plays, the one at 1.8 is busy and the one at 2.5 plays
    // again.
    const bool busy = at - lastStart < length - 1e-6;
    want.push_back(busy ? "busy" : "play");
    if (!busy) lastStart = at;
  }
  std::vector<std::string> got;
  bool marked = false;
  for (auto& line : trace.Lines()) {
    if (line["type"] == "mark") marked = true;
    // Lines before the mark belong to the play that measured the clip and are left out.
    if (marked && line["type"] == "sound" && line["name"] == "cat_mong") got.push_back(line["op"]);
  }
  // If the clip were so short that no two cues met, the comparison below would pass without
  // testing a dropped one.
  ASSERT_GT(std::count(want.begin(), want.end(), "busy"), 0) << "the series meet within the clip's length " << length;
  EXPECT_EQ(got, want) << "clip length " << length;
}

TEST_F(StepSounds, NothingSoundsWhileTheLevelIsSetUpOrReplayed) {
  Restart();
  TraceCapture trace;
  auto* l = Create("Level", nullptr, false)->AddComponent<LevelMakeUp>();
  // DRYER has a start in IDLE and a stop in FINAL in the table above, so this kind is not silent
  // by itself.
  l->stepDatas.emplace_back().makeupStep = K::DRYER;
  l->isSetup = true;
  for (GameState s : {GameState::INTRO, GameState::IDLE, GameState::ACTION, GameState::FINAL}) l->HandleSound(s, 0);
  Frames(2);
  EXPECT_TRUE(trace.OfType("sound").empty());
}

}  // namespace
}  // namespace mk::test
