/*
 * Plays small test levels frame by frame and checks how the level controller moves between its
 * states, when areas count as finished and what gets saved. Most tests call MakeData, then Load,
 * then RunToIdle to reach the step of interest, move the tool or rub a layer, and advance frames
 * before looking at the result. Saved, where used, goes between MakeData and Load so the level
 * resumes at a later step. Two tests skip loading and call SwitchState on a bare LevelMakeUp.
 * Loops that load a level per case end with Restart.
 */
#include <cmath>

#include "LevelFixture.h"
#include "TraceCapture.h"
#include "engine/Time.h"

namespace mk::test {
namespace {

class LevelStateMachine : public LevelTest {
 protected:
  // Dereferences the scratch layer of the step's first area unchecked, so call it only for a step
  // whose area 0 has one.
  ScratchLayer& Layer(int step) { return *Area(step, 0).sc.Get(); }
  // Erases (or paints back, in RESTORE mode) exactly `count` more of the
  // 10 x 10 test layer's pixels: a path through pixel centres, row by row,
  // turning at the row ends, ended so the next call starts a new stroke.
  void RubPixels(ScratchLayer& layer, int from, int count) {
    const glm::vec3 centre = layer.transform().position();
    const float px = 0.016f;  // one mask pixel in world units
    // 0.45 of a pixel is less than half, so a stroke along one row of centres stays clear of the
    // centres in the next row, and the count of changed pixels is exact.
    layer.brushRadius = 0.45f * px;
    layer.Rub({NAN, NAN, 0});  // a fresh stroke, not joined to the level's last rub
    for (int k = from; k < from + count; ++k) {
      // Odd rows run backwards to keep consecutive points one pixel apart: k = 9 is row 0, column
      // 9 and k = 10 is row 1, column 9. Going back to column 0 would drag the joined stroke
      // across the row.
      const int row = k / 10, col = row % 2 == 0 ? k % 10 : 9 - k % 10;
      // The layer is 10 * 0.016 = 0.16 units wide, hence the 0.08 to its left and top edges. Pixel
      // 0 lies at centre.x - 0.072, centre.y + 0.072.
      layer.Rub({centre.x - 0.08f + (col + 0.5f) * px, centre.y + 0.08f - (row + 0.5f) * px, 0});
    }
    layer.Rub({NAN, NAN, 0});
  }
};

TEST_F(LevelStateMachine, ANewLevelIsSetUpThenEntersItsFirstIntroOnHideSplash) {
  TraceCapture trace;
  MakeData();
  Load("Steps.level.json");
  auto& splash = Listen(EventID::HideSplash);
  const uint64_t start = Time::frameCount() + 1;  // the controller first runs in the next frame
  RunUntil([&] { return !splash.empty(); });
  // The 36 frames required below are 0.6 s at 60 frames a second.
  const uint64_t shown = Time::frameCount();
  // Two waits of 0.3 s and two ends of frame: no earlier than 0.6 s after the first run.
  EXPECT_GE(shown - start, 36u);
  EXPECT_EQ(level->gameState, GameState::INTRO);
  EXPECT_FALSE(level->changeState);
  Frames(1);  // the intro starts in the frame after
  EXPECT_TRUE(level->changeState);

  auto steps = trace.OfType("step");
  ASSERT_FALSE(steps.empty());
  EXPECT_EQ(steps[0]["index"], 0);
  EXPECT_EQ(steps[0]["kind"], "FOUNDATION");
  EXPECT_EQ(steps[0]["stepType"], "DRAG");
  auto states = trace.OfType("state");
  ASSERT_FALSE(states.empty());
  EXPECT_EQ(states[0]["from"], "NONE");
  EXPECT_EQ(states[0]["to"], "INTRO");
  // The change to INTRO is traced in the same frame as HideSplash, one frame before changeState
  // turns true.
  EXPECT_EQ(states[0]["frame"], shown);
}

TEST_F(LevelStateMachine, SwitchStateAcceptsOnlyItsTransitionsAndLogsTheRefusedOnes) {
  struct Case {
    GameState from, to;
    bool accepted;
  };
  using G = GameState;
  // Pairs cover both directions where they differ: FINAL may go to INTRO, but IDLE may not.
  // Staying in the same state is refused for IDLE and ACTION.
  const Case cases[] = {
      {G::NONE, G::INTRO, true},     {G::FINAL, G::INTRO, true},   {G::IDLE, G::INTRO, false},
      {G::INTRO, G::IDLE, true},     {G::ACTION, G::IDLE, true},   {G::IDLE, G::IDLE, false},
      {G::IDLE, G::ACTION, true},    {G::ACTION, G::ACTION, false}, {G::PAUSE, G::ACTION, false},
      {G::INTRO, G::FINAL, false},   {G::PAUSE, G::NONE, true},    {G::IDLE, G::PAUSE, true},
      {G::FINAL, static_cast<G>(9), true},
  };
  auto* l = Create("Level")->AddComponent<LevelMakeUp>();
  l->stepDatas.resize(1);
  for (const Case& c : cases) {
    logs.Clear();
    // Written directly, not through SwitchState, so a starting state needs no legal path leading
    // to it.
    l->gameState = c.from;
    l->SwitchState(c.to);
    const std::string refusal = "[STATE] ERROR: " + GameStateName(c.from) + " to " + GameStateName(c.to);
    // A refused switch must leave the state as it was and log one error; an accepted one logs
    // none.
    EXPECT_EQ(l->gameState, c.accepted ? c.to : c.from) << refusal;
    EXPECT_EQ(logs.Count(refusal), c.accepted ? 0 : 1) << refusal;
  }
}

TEST_F(LevelStateMachine, FinalFromIdleSavesTheStepUnlessItIsAChoiceOrTheLevelIsBeingReplayed) {
  MakeData();
  auto* l = Create("Level")->AddComponent<LevelMakeUp>();
  l->stepDatas.resize(2);
  l->stepDatas[1].makeupStep = MakeupStep::LIPSTICK;
  l->stepDatas[1].multipleStep = true;
  // Step 0 during setup saves nothing, step 1 saves nothing because it is a multipleStep, and step
  // 0 in normal play saves one entry. The saving case comes last because the check after the loop
  // reads its entry.
  const struct {
    int step;
    bool setup;
    size_t saved;
  } cases[] = {{0, true, 0}, {1, false, 0}, {0, false, 1}};
  for (auto c : cases) {
    // Cleared per case so that an entry from an earlier one can't be counted; an absent list
    // counts as 0 below.
    Stage().saveStep.reset();
    l->currentStep = c.step;
    l->isSetup = c.setup;
    l->gameState = GameState::IDLE;
    l->SwitchState(GameState::FINAL);
    EXPECT_EQ(l->gameState, GameState::FINAL);
    EXPECT_EQ(Stage().saveStep ? Stage().saveStep->size() : 0u, c.saved) << c.step << " " << c.setup;
  }
  // Step 0 never had its kind set, so the entry carries the default, FACIAL_FOAM_SPRAY.
  EXPECT_EQ(Stage().saveStep->front(), (StageStepData{0, MakeupStep::FACIAL_FOAM_SPRAY}));
}

TEST_F(LevelStateMachine, DragTargetsTriggerByDistanceOnePerFrameAndTheFinishedStepIsSavedOnce) {
  TraceCapture trace;
  MakeData();
  Load("Steps.level.json");
  ASSERT_TRUE(RunToIdle(0));
  // Just out of reach (0.4) on x and y only; z does not count.
  PutToolAt(0, TargetOf(0, 0) + glm::vec3(0.41f, 0, 5));
  Frames(3);
  EXPECT_FALSE(Area(0, 0).isFinish);
  EXPECT_EQ(level->gameState, GameState::IDLE);

  // Within reach of both: the first in list order triggers, the second a frame later.
  Area(0, 1).distance = 3;
  PutToolAt(0, TargetOf(0, 0) + glm::vec3(0.39f, 0, 5));
  Frames(1);
  EXPECT_TRUE(Area(0, 0).isFinish);
  EXPECT_FALSE(Area(0, 1).isFinish);
  // The second triggers once the first one's routine has handed the step back to IDLE.
  ASSERT_TRUE(RunUntil([&] { return Area(0, 1).isFinish; }));
  // The flag is already up when the last target finishes, while FINAL follows only after that
  // target's ACTION has returned to IDLE.
  EXPECT_TRUE(level->finishState);
  ASSERT_TRUE(RunUntil([&] { return level->gameState == GameState::FINAL; }));
  EXPECT_TRUE(Step(0).tool->isLock);
  EXPECT_FALSE(Step(0).tool->transform().GetChild(0)->gameObject().activeSelf()) << "the tool's first child goes";
  ASSERT_TRUE(RunToIdle(1));

  ASSERT_TRUE(Stage().saveStep);
  EXPECT_EQ(*Stage().saveStep, (std::vector<StageStepData>{{0, MakeupStep::FOUNDATION}}));
  auto saves = trace.OfType("save");
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0]["stage"], "Level_1");
  EXPECT_EQ(saves[0]["saveStep"], nlohmann::json::parse(R"([[0,"FOUNDATION"]])"));
  std::vector<std::string> path;
  for (auto& s : trace.OfType("state")) path.push_back(s["to"].get<std::string>());
  // INTRO and IDLE open the step, each of the two targets adds an ACTION and IDLE pair, then FINAL
  // leads into the INTRO and IDLE of step 1.
  const std::vector<std::string> expected = {"INTRO", "IDLE", "ACTION", "IDLE", "ACTION", "IDLE", "FINAL", "INTRO", "IDLE"};
  EXPECT_EQ(path, expected);
}

TEST_F(LevelStateMachine, AFacialStepIsDoneOnceSevenTenthsOfItsTargetsAre) {
  // Seven of 10 is exactly enough. With 3 areas the threshold is 2.1, so 2 fall short and all 3
  // are needed.
  const struct {
    size_t areas;
    int touched;
    bool done;
  } cases[] = {{10, 6, false}, {10, 7, true}, {3, 2, false}, {3, 3, true}};
  for (auto c : cases) {
    SCOPED_TRACE(std::to_string(c.touched) + " of " + std::to_string(c.areas));
    MakeData();
    Load("Facial.level.json");
    Step(0).stepInfo.resize(c.areas);
    ASSERT_TRUE(RunToIdle(0));
    for (int i = 0; i < c.touched; ++i) {
      PutToolAt(0, TargetOf(0, i));
      Frames(2);
    }
    int finished = 0;
    for (size_t i = 0; i < c.areas; ++i) finished += Area(0, static_cast<int>(i)).isFinish ? 1 : 0;
    // Reaching the threshold also marks the untouched areas finished: 7 touched of 10 gives 10,
    // whereas 6 touched stays 6.
    EXPECT_EQ(finished, c.done ? static_cast<int>(c.areas) : c.touched);
    // Either sign will do, since the step may have moved on to FINAL by the time it is checked.
    EXPECT_EQ(level->finishState || level->gameState == GameState::FINAL, c.done);
    Restart();
  }
}

TEST_F(LevelStateMachine, EraseFinishesAtItsRatioAndRestoreStrictlyBelowOneMinusIt) {
  MakeData();
  Load("Scratch.level.json");
  ASSERT_TRUE(RunToIdle(0));
  ScratchLayer& erase = Layer(0);
  // 79 of 100 pixels stay just under the ratio of 0.8; the single pixel rubbed next makes it 80,
  // which is enough.
  RubPixels(erase, 0, 79);
  Frames(2);
  EXPECT_FLOAT_EQ(erase.erasedFraction(), 0.79f);
  EXPECT_FALSE(Area(0, 0).isFinish);
  RubPixels(erase, 79, 1);
  Frames(1);
  EXPECT_TRUE(Area(0, 0).isFinish) << "0.8 reaches a ratio of 0.8";
  EXPECT_FLOAT_EQ(erase.trueErasedFraction(), 1.f) << "a finished ERASE step erases the whole surface";

  ASSERT_TRUE(RunToIdle(1));
  ScratchLayer& restore = Layer(1);
  EXPECT_FLOAT_EQ(restore.trueErasedFraction(), 1.f) << "RESTORE starts fully erased";
  // The surface is fully erased, yet the reading the step uses is still 0. That lies below 1 -
  // 0.8, so without an exception for 0 the step would finish untouched.
  Frames(10);
  EXPECT_FALSE(Area(1, 0).isFinish) << "a reading of exactly 0 is no progress";
  // Painting back 80 pixels leaves 0.2 erased, equal to the limit and so not enough. Pixel 81
  // brings it to 0.19 and finishes the step.
  RubPixels(restore, 0, 80);
  Frames(2);
  EXPECT_FLOAT_EQ(restore.erasedFraction(), 0.2f);
  EXPECT_FALSE(Area(1, 0).isFinish) << "0.2 is not below 1 - 0.8";
  RubPixels(restore, 80, 1);
  Frames(1);
  EXPECT_TRUE(Area(1, 0).isFinish);
  EXPECT_FLOAT_EQ(restore.trueErasedFraction(), 0.f) << "a finished RESTORE step shows the whole surface";
}

TEST_F(LevelStateMachine, TheErasedFractionIsReadInTheFrameTheToolChangesTheMask) {
  MakeData();
  Load("Scratch.level.json");
  ASSERT_TRUE(RunToIdle(0));
  Layer(0).brushRadius = 1;  // one rub covers the whole layer
  PutToolAt(0, Layer(0).transform().position());
  // A single frame must cover both the tool's rub and the reading of the mask; a reading taken
  // before the rub would finish the area a frame late.
  Frames(1);
  EXPECT_TRUE(Area(0, 0).isFinish);
  EXPECT_TRUE(level->finishState);
}

TEST_F(LevelStateMachine, AnAreaWithoutAScratchLayerCountsAsFinished) {
  MakeData();
  Load("Scratch.level.json");
  // Both the reference and the child object have to go before the level first runs.
  Area(0, 0).sc = nullptr;
  // The area finds its layer again when it wakes: take the layer away for good.
  Area(0, 0).transform().GetChild(1)->gameObject().scene().DestroyImmediate(
      &Area(0, 0).transform().GetChild(1)->gameObject());
  ASSERT_TRUE(RunToIdle(0));
  Frames(2);
  EXPECT_TRUE(Area(0, 0).isFinish);
  EXPECT_EQ(logs.Count("has no scratch layer"), 1) << "logged once, not every frame";
  EXPECT_TRUE(RunToIdle(1));
}

TEST_F(LevelStateMachine, AutoStepsFinishOnlyWhenTheirKindRunsByItself) {
  const struct {
    MakeupStep kind;
    bool finishes;
  } cases[] = {{MakeupStep::FADE_SCENE, true}, {MakeupStep::FOUNDATION, false}};
  for (auto c : cases) {
    MakeData();
    // Steps 0 to 2 count as done, so the level resumes at step 3, the AUTO step whose kind is
    // replaced below.
    Saved({{0, MakeupStep::FOUNDATION}, {1, MakeupStep::MAKEUP_REMOVAL}, {2, MakeupStep::LIPSTICK}});
    Load("Steps.level.json");
    Step(3).makeupStep = c.kind;
    GameObject* group = Step(3).afterFadeShowGroup.Get();
    ASSERT_TRUE(RunToIdle(3));
    Frames(1);
    if (c.finishes) {
      // The fade takes 2 s in ACTION; the group shows in its dark middle.
      EXPECT_EQ(level->gameState, GameState::ACTION);
      EXPECT_FALSE(group->activeSelf());
      // Just past the middle of the 2 s fade. The next waits bring the total to 1.95 s, still in
      // ACTION, and then 2.05 s, past its end.
      Seconds(1.05);
      EXPECT_TRUE(group->activeSelf());
      Seconds(0.9);
      EXPECT_EQ(level->gameState, GameState::ACTION);
      Seconds(0.1);
      EXPECT_NE(level->gameState, GameState::ACTION);
      EXPECT_TRUE(RunToIdle(4));
    } else {
      // Well beyond the 2 s a fade takes, so a step still in IDLE is not merely slow.
      Seconds(5);
      EXPECT_EQ(level->gameState, GameState::IDLE);
      EXPECT_EQ(level->currentStep, 3);
      EXPECT_EQ(logs.Count("never finishes by itself"), 1);
    }
    Restart();
  }
}

TEST_F(LevelStateMachine, AnAcceptedDrawingFinishesTheDrawStepAndTheLastStepWins) {
  MakeData();
  Saved({{0, MakeupStep::FOUNDATION}, {1, MakeupStep::MAKEUP_REMOVAL}, {2, MakeupStep::LIPSTICK}, {3, MakeupStep::FADE_SCENE}});
  Load("Steps.level.json");
  auto& win = Listen(EventID::WinLevel);
  ASSERT_TRUE(RunToIdle(4));
  // Time alone must not finish a DRAW step; it waits for WinDraw.
  Frames(30);
  EXPECT_FALSE(Area(4, 0).isFinish);
  // No frame runs before the checks, so the event has to be handled inside PostEvent.
  EventDispatcher::Instance()->PostEvent(EventID::WinDraw);
  EXPECT_TRUE(Area(4, 0).isFinish);
  EXPECT_FALSE(Area(4, 0).gameObject().activeSelf());
  EXPECT_EQ(level->gameState, GameState::ACTION);
  EventDispatcher::Instance()->PostEvent(EventID::WinDraw);  // outside IDLE: ignored
  RunUntil([&] { return !win.empty(); });
  EXPECT_EQ(win.size(), 1u);
  ASSERT_TRUE(Stage().saveStep);
  // Four entries were there from the start and this step adds one; the second WinDraw must not add
  // a sixth.
  EXPECT_EQ(Stage().saveStep->size(), 5u) << "each finished step saved once";
}

}  // namespace
}  // namespace mk::test
