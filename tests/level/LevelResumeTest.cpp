#include "LevelFixture.h"
#include "TraceCapture.h"
#include "engine/skeleton/Skeleton.h"

namespace mk::test {
namespace {

using K = MakeupStep;

class LevelResume : public LevelTest {
 protected:
  std::string Attachment(const char* slot) {
    return std::string(level->character->skeleton()->FindSlot(slot)->AttachmentName());
  }
  std::vector<std::string> Kinds() {
    std::vector<std::string> out;
    for (auto& s : level->stepDatas) out.push_back(MakeupStepName(s.makeupStep));
    return out;
  }
};

TEST_F(LevelResume, FinishedStepsAreReplayedInTheirFinalLookAndPlayGoesOnAtTheFirstUnfinished) {
  TraceCapture trace;
  MakeData();
  const std::vector<StageStepData> saved = {{0, K::FOUNDATION}, {1, K::MAKEUP_REMOVAL}};
  Saved(saved);
  Load("Steps.level.json");
  EXPECT_EQ(Attachment("mouth"), "mouth_neutral");
  ASSERT_TRUE(RunToIdle(2));
  // Step 0's slot swap, step 1's tint and its erased surface, both tools gone.
  EXPECT_EQ(Attachment("mouth"), "mouth_smile");
  EXPECT_EQ(level->character->skeleton()->FindSlot("face")->color, glm::vec4(1, 0.95f, 0.92f, 1));
  EXPECT_FLOAT_EQ(Area(1, 0).sc->trueErasedFraction(), 1.f);
  EXPECT_TRUE(Area(0, 0).isFinish && Area(0, 1).isFinish && Area(1, 0).isFinish);
  EXPECT_FALSE(Step(0).tool->gameObject().activeSelf()) << "the sponge flew away";
  EXPECT_TRUE(Step(2).tool->gameObject().activeSelf()) << "the brush of step 2 came in";
  // Replaying saves nothing and leaves the list as it was.
  EXPECT_EQ(*Stage().saveStep, saved);
  EXPECT_TRUE(trace.OfType("save").empty());
  std::vector<int> setUp;
  for (auto& s : trace.OfType("step")) setUp.push_back(s["index"]);
  EXPECT_EQ(setUp, (std::vector<int>{0, 0, 1, 2}));
}

// Seconds from the first post of `event` to the set-up of step `index`, read from the trace.
double SecondsFromEventToStep(const TraceCapture& trace, const std::string& event, int index) {
  double posted = -1, setUp = -1;
  for (auto& l : trace.Lines()) {
    if (posted < 0 && l["type"] == "event" && l["name"] == event) posted = l["t"];
    if (posted >= 0 && l["type"] == "step" && l["index"] == index) setUp = l["t"];
  }
  return posted < 0 || setUp < 0 ? -1 : setUp - posted;
}

TEST_F(LevelResume, ADueInterstitialComesBeforeTheNextStepAlsoWhenTheReplayMovesOn) {
  for (bool resumed : {true, false}) {
    SCOPED_TRACE(resumed ? "resumed" : "played");
    Restart();
    TraceCapture trace;
    MakeData();
    if (resumed) Saved({{0, K::FOUNDATION}});
    Load("Steps.level.json");
    int asked = 0;
    level->interstitialDue = [&asked] { return ++asked > 0; };
    auto& shown = Listen(EventID::ShowInterBetweenStep);
    if (!resumed) {
      ASSERT_TRUE(RunToIdle(0));
      PutToolAt(0, TargetOf(0, 0));
      Frames(1);
      PutToolAt(0, TargetOf(0, 1));
    }
    ASSERT_TRUE(RunToIdle(1));
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(asked, 1);
    // The advert has two seconds before the next step is set up.
    EXPECT_GE(SecondsFromEventToStep(trace, "ShowInterBetweenStep", 1), 2.0);
  }
}

TEST_F(LevelResume, ALevelWithEveryStepSavedGoesStraightToItsWin) {
  MakeData();
  Saved({{0, K::FOUNDATION}, {1, K::MAKEUP_REMOVAL}, {2, K::LIPSTICK}, {3, K::FADE_SCENE}, {4, K::FACEPAINTING}});
  Load("Steps.level.json");
  auto& win = Listen(EventID::WinLevel);
  auto& bg = Listen(EventID::ChangeBGWin);
  RunUntil([&] { return !win.empty(); });
  EXPECT_EQ(bg.size(), 1u);
  Frames(60);
  EXPECT_EQ(win.size(), 1u);
  EXPECT_NE(level->gameState, GameState::IDLE);
  EXPECT_EQ(Stage().saveStep->size(), 5u);
}

TEST_F(LevelResume, SavedEntriesThatDoNotFitTheLevelAreSkippedWithALogLineAndTheFileIsLeftAlone) {
  const struct {
    std::vector<StageStepData> saved;
    int next;  // the step played next
    const char* log;
  } cases[] = {
      {{{0, K::FOUNDATION}, {9, K::LIPSTICK}}, 1, "saved step 1 (9, LIPSTICK) is outside the level's 5 steps; skipped"},
      {{{0, K::FOUNDATION}, {-3, K::LIPSTICK}}, 1, "saved step 1 (-3, LIPSTICK) is outside"},
      {{{0, K::FOUNDATION}, {1, K::LIPSTICK}}, 2, "saved step 1 (1, LIPSTICK) does not match the level's step there (MAKEUP_REMOVAL)"},
      {{{7, K::FOUNDATION}}, 0, "saved step 0 (7, FOUNDATION) is outside"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.log);
    MakeData();
    Saved(c.saved);
    Load("Steps.level.json");
    ASSERT_TRUE(RunToIdle(c.next));
    EXPECT_EQ(logs.Count(c.log), 1);
    EXPECT_EQ(*Stage().saveStep, c.saved);
    Restart();
  }
}

TEST_F(LevelResume, AReplayedChoiceGoesOnAfterTheWholeGroup) {
  MakeData();
  Saved({{0, K::FOUNDATION}, {2, K::LIPSTICK}});
  Load("Choice.level.json");
  ASSERT_TRUE(RunToIdle(4));
  EXPECT_EQ(Step(4).makeupStep, K::BLUSH);
}

TEST_F(LevelResume, ADeclinedSpecialStepIsMovedToTheEndAgainAndItsMainSubGroupKeepsTheSecondVariant) {
  MakeData();
  // As saved after declining the special step: it went to the end and the group kept "Hair sub".
  Saved({{0, K::FOUNDATION}, {1, K::HAIR}, {2, K::BLUSH}});
  Load("MainSub.level.json");
  auto& asked = Listen(EventID::SelectMainItem);
  RunUntil([&] { return !asked.empty() && !level->isSetup; });
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"FOUNDATION", "HAIR", "BLUSH", "BOTOX"}));
  EXPECT_EQ(Step(1).name, "Hair sub");
  EXPECT_EQ(level->currentStep, 3);
  EXPECT_FALSE(level->isContinueSpecialStep);

  // Performing it now plays it, and then the level is won.
  auto& win = Listen(EventID::WinLevel);
  EventDispatcher::Instance()->PostEvent(EventID::ConfirmMainItem, true);
  ASSERT_TRUE(RunToIdle(3));
  PutToolAt(3, TargetOf(3, 0));
  RunUntil([&] { return !win.empty(); });
}

TEST_F(LevelResume, ASpecialStepAskedByTheReplayStillTakesItsAnswerAfterTheSplashCloses) {
  // The replay stops before the special step and asks for it during the splash; the player answers once the
  // splash is gone.
  const struct {
    bool accept;
    int next;  // the step played after the answer
    const char* name;
  } cases[] = {{true, 1, "Special"}, {false, 1, "Hair sub"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.accept ? "accepted" : "declined");
    MakeData();
    Saved({{0, K::FOUNDATION}});
    Load("MainSub.level.json");
    auto& asked = Listen(EventID::SelectMainItem);
    auto& splash = Listen(EventID::HideSplash);
    ASSERT_TRUE(RunUntil([&] { return !splash.empty(); }));
    Frames(10);
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(level->gameState, GameState::FINAL) << "the level still waits for the answer";
    EventDispatcher::Instance()->PostEvent(EventID::ConfirmMainItem, c.accept);
    ASSERT_TRUE(RunToIdle(c.next));
    EXPECT_EQ(Step(c.next).name, c.name);
    EXPECT_EQ(logs.Count("ConfirmMainItem ignored"), 0);
    Restart();
  }
}

TEST_F(LevelResume, APerformedSpecialStepStaysInPlaceAndItsGroupKeepsTheFirstVariant) {
  MakeData();
  Saved({{0, K::FOUNDATION}, {1, K::BOTOX}, {2, K::HAIR}});
  Load("MainSub.level.json");
  ASSERT_TRUE(RunToIdle(3));
  EXPECT_EQ(Kinds(), (std::vector<std::string>{"FOUNDATION", "BOTOX", "HAIR", "BLUSH"}));
  EXPECT_EQ(Step(2).name, "Hair main");
  EXPECT_TRUE(level->isContinueSpecialStep);
  // The special step's result is shown when it is the last step only.
  EXPECT_EQ(Attachment("brow_l"), "brow");
}

}  // namespace
}  // namespace mk::test
