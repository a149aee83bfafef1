/*
 * Runs the level manager against real stage data and checks which level ends up standing. Each
 * test builds a manager over a list of stage names, then alternates waiting for the content worker
 * with running frames until a level instance exists. Later steps post InitLevel and look for
 * leftovers: one level under the container, one announcement for each start. The last two tests
 * cover a stage name that has no level and a forced start stage.
 */
#include <tuple>

#include "../level/LevelFixture.h"
#include "engine/content/ContentLoader.h"
#include "game/GameServices.h"
#include "game/LevelManager.h"

namespace mk::test {
namespace {

class LevelManagerTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    RegisterGameTypes();
  }
  // The level manager and its container; the data manager is created after it, as in the game scene.
  LevelManager* MakeManager(std::vector<std::string> stages, int32_t startStage = -1) {
    GameObject* levels = Create("Levels");
    manager = Create("Level Manager")->AddComponent<LevelManager>();
    manager->levelTransform = levels;
    manager->hintCircle = Create("Hint", nullptr, false);
    manager->startStageIndex = startStage;
    MakeStages(stages);
    return manager;
  }
  // Frames until the loads on the worker have come back and a level stands.
  LevelMakeUp* RunToLevel() {
    // The worker is drained on each pass, but its result reaches the manager only through frames,
    // so both are needed. A level that already stands ends the wait at once.
    RunUntil([&] {
      ContentLoader::WaitIdle();
      return manager->levelInstance.Get() != nullptr;
    });
    return manager->levelInstance.Get();
  }
  LevelManager* manager = nullptr;
};

TEST_F(LevelManagerTest, OnceTheDataIsLoadedTheCurrentStagesLevelIsCreatedUnderTheContainer) {
  MakeManager({"Level_1"});
  auto& info = Listen(EventID::InitLevelInfo);
  LevelMakeUp* built = RunToLevel();
  ASSERT_TRUE(built);
  EXPECT_EQ(built->gameObject().name(), "Level_1");
  EXPECT_EQ(built->transform().parent(), &manager->levelTransform->transform());
  EXPECT_EQ(built->hintCircle, manager->hintCircle);
  // Between steps the level asks the advert facade: time for one, and one ready in either network.
  auto ads = std::make_unique<FakeGameAds>();
  // The reference is taken before the pointer is moved away. The object itself does not move, so
  // the flags can still be set through it.
  FakeGameAds& fake = *ads;
  GameServices::SetAds(std::move(ads));
  ASSERT_TRUE(built->interstitialDue);
  // An advert is due when the time has come and at least one network is ready: true, false, true
  // gives true, while false, true, true gives false.
  for (auto [time, inter, backfill, due] : {std::tuple{true, false, false, false}, {false, true, true, false},
                                            {true, true, false, true}, {true, false, true, true}}) {
    fake.timeToShow = time;
    fake.interReady = inter;
    fake.backfillReady = backfill;
    EXPECT_EQ(built->interstitialDue(), due) << time << inter << backfill;
  }
  GameServices::SetAds(nullptr);
  ASSERT_EQ(info.size(), 1u);
  EXPECT_EQ(std::any_cast<Ref<LevelMakeUp>>(info[0]), built);
  EXPECT_EQ(logs.Count("INIT Level_1"), 1);

  // The next InitLevel replaces it.
  Ref<LevelMakeUp> first(built);
  EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
  Frames(1);
  // The old level must be gone before the next wait, or RunToLevel would return it instead of the
  // new one.
  EXPECT_FALSE(first);
  ASSERT_TRUE(RunToLevel());
  EXPECT_EQ(manager->levelTransform->transform().childCount(), 1) << "only the new level";
}

TEST_F(LevelManagerTest, TwoQuickInitLevelPostsMakeOneLevel) {
  // Both loads are under way before either comes back: the first to come back is stale.
  MakeManager({"Level_1"});
  auto& info = Listen(EventID::InitLevelInfo);
  ASSERT_TRUE(RunToLevel());
  const size_t before = info.size();
  EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
  EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
  LevelMakeUp* built = RunToLevel();
  ASSERT_TRUE(built);
  // Thirty more frames give the other load time to come back; a second level made from it would
  // show in the counts below.
  for (int i = 0; i < 30; ++i) {
    ContentLoader::WaitIdle();
    Frames(1);
  }
  EXPECT_EQ(manager->levelTransform->transform().childCount(), 1);
  size_t levels = 0;
  // The whole scene is searched, so a level left outside the container is counted too.
  for (Component* c : engine->scene().OrderedComponents()) levels += dynamic_cast<LevelMakeUp*>(c) ? 1 : 0;
  EXPECT_EQ(levels, 1u);
  EXPECT_EQ(info.size(), before + 1) << "one level started";
  EXPECT_EQ(manager->levelInstance.Get(), engine->scene().FindObjectOfType<LevelMakeUp>());
}

TEST_F(LevelManagerTest, AStageWithoutALevelFallsBackToTheFirstLevel) {
  MakeManager({"Level_77"});
  LevelMakeUp* built = RunToLevel();
  ASSERT_TRUE(built);
  EXPECT_EQ(built->gameObject().name(), "Level_1");
  EXPECT_EQ(manager->stepTry, 1);
  EXPECT_EQ(logs.Count("[LevelManager] trying Level_1 instead (1 of 3)"), 1);
}

TEST_F(LevelManagerTest, AStartStageIsMadeCurrentLockedOrNotWithoutUnlockingIt) {
  // Starting from index 0 would also end in Level_1, through the fallback, so the level's name
  // proves nothing here. The stage index and the try count tell the two paths apart.
  MakeManager({"Level_77", "Level_1"}, 1);
  LevelMakeUp* built = RunToLevel();
  ASSERT_TRUE(built);
  auto stage = DataManager::Instance()->CurrentStage();
  EXPECT_EQ(stage->index, 1);
  EXPECT_FALSE(stage->isUnlocked);
  EXPECT_EQ(manager->stepTry, 0) << "Level_1 was loaded as itself, not as a fallback";
}

}  // namespace
}  // namespace mk::test
