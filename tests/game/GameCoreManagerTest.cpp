// The game controller: what a win does to the progress, once per level;
// the popup count.
#include "GameFixture.h"
#include "game/GameCoreManager.h"
#include "platform/Clock.h"
#include "audio/VibrateManager.h"

namespace mk::test {
namespace {

// Posts game events to a real controller over a small catalogue of stages, then reads the stages,
// the recorded reports and the controller's own state.
class GameCoreManagerTest : public GameTest {
 protected:
  GameCoreManager* core = nullptr;
  void Make(const std::vector<std::string>& names) {
    core = Create("Game Core")->AddComponent<GameCoreManager>();
    Create("Vibrate")->AddComponent<VibrateManager>();  // no switch: every win vibrates
    MakeStages(names);
    Frames(1);
  }
  // Counts log lines, so the number covers everything logged so far; a test that saves during its
  // setup has to compare with an earlier count.
  int Saves() const { return logs.Count("SaveData in "); }
};

TEST_F(GameCoreManagerTest, AFirstWinUnlocksAndSelectsTheNextStageClearsTheStepsAndSavesOnce) {
  Make({"Level_1", "Level_2", "Level_3"});
  // Gives the stage saved steps, so that the win has something to clear.
  StageAt(0).saveStep = std::vector<StageStepData>{{0, MakeupStep::FOUNDATION}};
  Post(EventID::InitLevel);
  Post(EventID::WinLevel);
  Post(EventID::WinLevel);  // a second post after one InitLevel changes nothing more
  EXPECT_TRUE(StageAt(1).isUnlocked);
  EXPECT_FALSE(StageAt(2).isUnlocked);
  EXPECT_EQ(DataManager::Instance()->CurrentStage().get(), &StageAt(1));
  EXPECT_FALSE(StageAt(0).saveStep.has_value());
  EXPECT_EQ(StageAt(0).successCount, 1);
  EXPECT_EQ(Saves(), 1);
  // The indices of the stage won and of the one it unlocked.
  EXPECT_EQ(DataManager::Instance()->needUpdateLevel, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(events, (std::vector<std::string>{"level_pass level=1 timeplayed=0", "af:af_level_achieved level=1"}));
  EXPECT_EQ(haptics->calls, (std::vector<std::string>{"success"}));
  EXPECT_TRUE(core->isWin);
}

TEST_F(GameCoreManagerTest, WinsWithoutANewUnlockReportNothingButStillCountAndSave) {
  struct Case {
    const char* name;
    size_t current;
    size_t expectedCurrent;
  };
  // The last stage has no next; a replayed level's next is already unlocked.
  for (Case c : {Case{"last stage", 2, 2}, Case{"replay", 0, 1}}) {
    SCOPED_TRACE(c.name);
    // Both cases build a whole game, so the second needs a fresh engine.
    Restart();
    Make({"Level_1", "Level_2", "Level_3"});
    // With every stage unlocked no win can open a new one, yet winning stage 0 still moves the
    // selection to stage 1.
    for (auto& s : Stages().list) s->isUnlocked = true;
    DataManager::Instance()->SetCurrentStage(Stages().list[c.current]);
    // Drops what the setup reported, so that only the win is judged.
    events.clear();
    const int saves = Saves();
    Post(EventID::InitLevel);
    Post(EventID::WinLevel);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(StageAt(c.current).successCount, 1);
    EXPECT_EQ(DataManager::Instance()->CurrentStage().get(), &StageAt(c.expectedCurrent));
    EXPECT_EQ(Saves(), saves + 1);
  }
}

TEST_F(GameCoreManagerTest, TheTimePlayedIsTheWholeSecondsFromTheStartToTheWin) {
  auto clock = std::make_unique<FakeClock>();
  // Platform takes ownership on the next line; this pointer is good until the clock is replaced
  // below.
  FakeClock* c = clock.get();
  Platform::SetClock(std::move(clock));
  Make({"Level_1", "Level_2"});
  Post(EventID::InitLevel);
  // 7.9 seconds are reported as 7: the fraction is cut off, not rounded.
  c->Advance(7.9);
  Post(EventID::WinLevel);
  // Put back before the assertion, which may leave the test early and would let the fake clock
  // reach later tests.
  Platform::SetClock(nullptr);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0], "level_pass level=1 timeplayed=7");
}

TEST_F(GameCoreManagerTest, PopupsAreCountedAndALevelWithoutAnAnnouncementReachesNone) {
  Make({"Level_1"});
  Post(EventID::ShowListLevel);
  // The count goes 2, 1, 0 with the hides, and drawing is allowed again only at 0.
  Post(EventID::ShowSetting);  // the settings over the level list
  EXPECT_EQ(core->numberOfPopup, 2);
  Post(EventID::HideSetting);
  EXPECT_FALSE(core->canDraw);
  Post(EventID::HideListLevel);
  EXPECT_TRUE(core->canDraw);
  Post(EventID::HideListLevel);  // one hide too many goes below zero
  // The extra hide left -1, so this show brings the count to 0 and drawing stays allowed.
  Post(EventID::ShowSetting);
  EXPECT_EQ(core->numberOfPopup, 0);
  EXPECT_TRUE(core->canDraw);

  // Posted without a level in its parameter, so the controller ends up with neither a level nor
  // level data.
  Post(EventID::InitLevelInfo);
  EXPECT_FALSE(core->currentLevel);
  EXPECT_EQ(core->currentLevelData, nullptr);
}

}  // namespace
}  // namespace mk::test
