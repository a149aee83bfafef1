// The data manager: load and merge at start-up, what a save holds, resets,
// and the authored catalogues named by the scene.
#include <filesystem>

#include "EngineFixture.h"
#include "SaveGraphs.h"
#include "TempDir.h"
#include "UnreadableFile.h"
#include "data/DataManager.h"
#include "data/DataTypes.h"
#include "data/FileExtend.h"
#include "data/SaveFile.h"
#include "engine/AtomicFile.h"
#include "engine/FileIo.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/content/Prefab.h"

namespace mk::test {
namespace {

namespace fs = std::filesystem;

// A fresh authored catalogue of `n` stages: only the first unlocked.
std::shared_ptr<StagesAsset> Catalogue(int n) {
  auto a = std::make_shared<StagesAsset>();
  for (int i = 0; i < n; ++i) {
    // SavedStage counts levels from one, hence the shift. The background text marks a value as
    // authored, so a test can tell whether a saved one has replaced it.
    auto s = SavedStage(i + 1, i == 0);
    s->background = "authored" + std::to_string(i + 1);
    a->list.push_back(s);
  }
  return a;
}

// Points the data directory at a temporary folder and starts with fresh preferences, so a test
// touches no real save. The start-up hook and two load listeners write into one list, `calls`,
// which makes their relative order visible. `dir` must stay above `save`, whose initialiser uses
// it.
class DataManagerTest : public EngineTest {
 protected:
  TempDir dir;
  std::string save = dir.File("GameData.gd");
  std::vector<std::string> calls;
  std::vector<int> handles;

  DataManagerTest() {
    Paths::SetDataDir(dir.path.string());
    Preferences::ResetForTests();
    DataManager::SetRemoteConfigBootstrap([this] { calls.push_back("bootstrap"); });
    handles.push_back(DataManager::AddOnDataLoaded([this] { calls.push_back("loaded 1"); }));
    handles.push_back(DataManager::AddOnDataLoaded([this] { calls.push_back("loaded 2"); }));
  }
  // The hook and the listeners are static and capture this fixture. Left in place, they would be
  // called by the next test's data manager after the fixture has gone.
  ~DataManagerTest() override {
    for (int h : handles) DataManager::RemoveOnDataLoaded(h);
    DataManager::SetRemoteConfigBootstrap(nullptr);
    Preferences::ResetForTests();
  }

  // A data manager with these catalogues, not yet run.
  DataManager* Make(std::shared_ptr<StagesAsset> stages) {
    // Nothing is loaded yet when this returns; loading happens during the first frame. Tests use
    // the gap to try calls that come too early, or to take away access to the save file.
    auto* dm = Create("DataManager")->AddComponent<DataManager>();
    dm->stagesAsset = std::move(stages);
    return dm;
  }
  void WriteSave(const GameData& g) {
    auto bytes = nrbf::WriteGameData(g);
    // The write returns a value that is true on failure. A failed ASSERT leaves only this helper,
    // so the calling test runs on, already marked as failed.
    ASSERT_FALSE(WriteFileAtomic(save, bytes));
  }
  // Decodes what is on disk, independent of the manager's state in memory. A missing file and one
  // that cannot be decoded both give null.
  std::unique_ptr<GameData> ReadSave() {
    auto bytes = ReadFile(save);
    if (!bytes) return nullptr;
    auto r = nrbf::ReadGameData(*bytes);
    return r ? std::make_unique<GameData>(std::move(r).value()) : nullptr;
  }
  bool LoggedDuration(const std::string& prefix) const {
    // Wants at least one character between the prefix and the unit. "LoadData in " has 12
    // characters, so a line needs 15 or more: "LoadData in 3ms" passes and "LoadData in ms" does
    // not.
    for (auto& l : logs.lines())
      if (l.text.starts_with(prefix) && l.text.ends_with("ms") && l.text.size() > prefix.size() + 2) return true;
    return false;
  }
};

TEST_F(DataManagerTest, FirstLaunchStartsFreshWithTheFirstStageCurrent) {
  // Moves the rate away from the value expected below, so that the 60 must have been set during
  // start-up.
  Time::SetTargetFrameRate(-1);
  auto stages = Catalogue(3);
  DataManager* dm = Make(stages);
  Create("Elsewhere")->AddComponent<DataManager>();  // a second one removes itself and loads nothing
  EXPECT_EQ(dm->gameData, nullptr);
  Frames(1);
  // The start-up hook runs before the listeners, and the listeners run in the order they were
  // added. Each appears once, so the second manager has not raised the event again.
  EXPECT_EQ(calls, (std::vector<std::string>{"bootstrap", "loaded 1", "loaded 2"}));
  EXPECT_EQ(logs.Count("LoadData in "), 0);
  // A missing file is the normal first launch: a warning, and no load time is logged.
  EXPECT_EQ(logs.Count("[LoadData] Error GameData NOT found", log::Level::Warning), 1);
  ASSERT_TRUE(dm->gameData);
  EXPECT_TRUE(dm->gameData->user);
  EXPECT_EQ(dm->gameData->stages->size(), 0u);
  EXPECT_EQ(dm->typeMap, -1);
  EXPECT_EQ(dm->User(), dm->gameData->user.get());
  EXPECT_EQ(dm->CurrentStage(), stages->list[0]);
  EXPECT_TRUE(stages->list[0]->isUnlocked);
  EXPECT_TRUE(stages->list[0]->isSelected);
  EXPECT_EQ(Time::targetFrameRate(), 60);
  EXPECT_FALSE(fs::exists(save));  // loading writes nothing
}

TEST_F(DataManagerTest, SavedStagesMergeByLevelNumberAndTheRestComesFromANewRecord) {
  GameData stored;
  // Both values differ from those of a new record, which shows below that they are not carried
  // over from the file.
  stored.typeMap = 7;
  stored.isSetupRemoteConfig = true;
  for (int level = 1; level <= 5; ++level) {
    auto s = SavedStage(level, true, level == 5);
    s->name = s->id = "Old_" + std::to_string(level);  // the catalogue's names stay
    s->index = 20 + level;
    s->successCount = level;
    s->background = "saved" + std::to_string(level);
    stored.stages->push_back(s);
  }
  (*stored.stages)[4]->saveStep = std::vector<StageStepData>{{0, MakeupStep::FOUNDATION}, {2, MakeupStep::LIPSTICK}};
  // Locked stages in the file are ignored completely: the count of 9 must not reach level 6, which
  // ends with 0.
  auto locked = SavedStage(6, false, false);
  locked->successCount = 9;
  stored.stages->push_back(locked);
  // The catalogue ends at 8, so level 99 does not follow on from it and is dropped.
  stored.stages->push_back(SavedStage(99, true, false));  // appended at run time in an earlier session
  WriteSave(stored);

  auto stages = Catalogue(8);
  DataManager* dm = Make(stages);
  Frames(1);
  EXPECT_TRUE(LoggedDuration("LoadData in "));
  EXPECT_EQ(calls.back(), "loaded 2");
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const StageData& s = *stages->list[static_cast<size_t>(i)];
    EXPECT_EQ(s.isUnlocked, i < 5);
    EXPECT_EQ(s.name, "Level_" + std::to_string(i + 1));
    EXPECT_EQ(s.index, i);
    EXPECT_EQ(s.successCount, i < 5 ? i + 1 : 0);
  }
  EXPECT_EQ(dm->CurrentStage(), stages->list[4]);
  // The progress comes from the file, while the name and index checked above stay those of the
  // catalogue.
  EXPECT_EQ(stages->list[4]->saveStep, (*stored.stages)[4]->saveStep);
  EXPECT_EQ(stages->list[2]->background, "saved3");
  EXPECT_EQ(dm->typeMap, -1);
  EXPECT_EQ(dm->gameData->typeMap, -1);
  EXPECT_FALSE(dm->gameData->isSetupRemoteConfig);
  EXPECT_EQ(dm->gameData->stages->size(), 0u);  // the stored list is not taken over

  // The dropped stage is gone at the next save.
  dm->Save();
  auto written = ReadSave();
  ASSERT_TRUE(written);
  // Seven stages were stored and five come back: level 6 is locked and level 99 was not merged.
  ASSERT_EQ(written->stages->size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ((*written->stages)[i]->level, static_cast<int>(i) + 1);
  EXPECT_EQ(written->typeMap, -1);
  EXPECT_FALSE(written->isSetupRemoteConfig);
}

TEST_F(DataManagerTest, StagesAppendedPastTheCatalogueInAnEarlierRunComeBackWithTheirProgress) {
  // Levels 4 and 5 were appended past a catalogue of three, re-using the
  // first stages' level assets; level 9 leaves a gap and cannot continue it.
  GameData stored;
  for (int level = 1; level <= 5; ++level) stored.stages->push_back(SavedStage(level, true, level == 5));
  (*stored.stages)[3]->name = (*stored.stages)[3]->id = "Level_1";
  (*stored.stages)[4]->name = (*stored.stages)[4]->id = "Level_2";
  (*stored.stages)[4]->successCount = 2;
  (*stored.stages)[4]->saveStep = std::vector<StageStepData>{{0, MakeupStep::FOUNDATION}};
  // After levels 4 and 5 have been appended, the next to fit would be 6, so 9 is left out.
  stored.stages->push_back(SavedStage(9, true, false));
  std::swap((*stored.stages)[3], (*stored.stages)[4]);  // file order does not matter
  WriteSave(stored);

  auto stages = Catalogue(3);
  DataManager* dm = Make(stages);
  Frames(1);
  ASSERT_EQ(stages->list.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    const StageData& s = *stages->list[static_cast<size_t>(i)];
    EXPECT_EQ(s.index, i);
    EXPECT_EQ(s.level, i + 1);
    EXPECT_TRUE(s.isUnlocked);
  }
  // An appended stage has no authored counterpart, so it keeps its saved name. This is what links
  // level 4 to the first stage's assets.
  EXPECT_EQ(stages->list[3]->name, "Level_1");
  EXPECT_EQ(stages->list[4]->name, "Level_2");
  EXPECT_EQ(dm->CurrentStage(), stages->list[4]);
  EXPECT_EQ(stages->list[4]->successCount, 2);
  EXPECT_EQ(stages->list[4]->saveStep, (std::vector<StageStepData>{{0, MakeupStep::FOUNDATION}}));

  // The next save holds them again, so a third run finds the same.
  dm->Save();
  auto written = ReadSave();
  ASSERT_TRUE(written);
  ASSERT_EQ(written->stages->size(), 5u);
  EXPECT_EQ((*written->stages)[4]->name, "Level_2");
}

TEST_F(DataManagerTest, AFileOfLockedStagesMergesNothingAndAMissingUserKeepsTheNewOne) {
  GameData stored;
  // A file without a user is still a valid file: its load time is logged, and the user of the new
  // record stays in place.
  stored.user = nullptr;
  // Selected but locked. A locked stage is not merged, so its selection is lost as well and the
  // first stage is current.
  stored.stages->push_back(SavedStage(2, false, true));
  stored.stages->push_back(SavedStage(3, false, false));
  WriteSave(stored);
  auto stages = Catalogue(4);
  DataManager* dm = Make(stages);
  Frames(1);
  EXPECT_TRUE(LoggedDuration("LoadData in "));
  EXPECT_EQ(dm->CurrentStage(), stages->list[0]);
  for (size_t i = 1; i < 4; ++i) EXPECT_FALSE(stages->list[i]->isUnlocked);
  EXPECT_TRUE(dm->gameData->user);
}

TEST_F(DataManagerTest, ASaveHoldsTheCatalogueRecordsOfTheUnlockedStagesWithAllTheirFields) {
  auto stages = Catalogue(5);
  DataManager* dm = Make(stages);
  // Before the first load there is no game data. A write at this point would replace the player's
  // file with nothing.
  dm->Save();  // before the first load: nothing
  EXPECT_FALSE(fs::exists(save));
  EXPECT_EQ(logs.Count("ConvertData in "), 0);
  Frames(1);

  // A win: the next stage unlocked and made current, progress on another.
  stages->list[1]->isUnlocked = true;
  dm->SetCurrentStage(stages->list[1]);
  stages->list[3]->isUnlocked = true;
  stages->list[3]->saveStep = std::vector<StageStepData>{{1, MakeupStep::WAX}};
  // An absent background must come back absent, not as an empty text or the authored value.
  stages->list[3]->background.reset();
  stages->list[0]->successCount = 1;
  stages->list[0]->countHit = 4;
  dm->needUpdateLevel.push_back(0);
  // Drops the lines of the start-up, so the ones counted below stem from this save.
  logs.Clear();
  dm->Save();
  EXPECT_TRUE(LoggedDuration("ConvertData in "));
  EXPECT_TRUE(LoggedDuration("SaveData in "));
  EXPECT_EQ(logs.Count("[SaveData] Done: GameData"), 1);
  // The live graph shares the catalogue's own records.
  ASSERT_EQ(dm->gameData->stages->size(), 3u);
  // Compares pointers: the saved list refers to the catalogue's records and holds no copies of
  // them.
  EXPECT_EQ((*dm->gameData->stages)[2], stages->list[3]);

  auto written = ReadSave();
  ASSERT_TRUE(written);
  ASSERT_EQ(written->stages->size(), 3u);
  // Catalogue positions of the unlocked stages. The saved list is packed, so its entry 2 is stage
  // 3.
  const size_t positions[] = {0, 1, 3};
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(*(*written->stages)[i], *stages->list[positions[i]]) << i;
  EXPECT_TRUE((*written->stages)[1]->isSelected);
  EXPECT_FALSE((*written->stages)[0]->isSelected);

  // Quitting saves too.
  stages->list[4]->isUnlocked = true;
  // Nothing calls Save() after the last unlock, so the fourth stage in the file can only come from
  // the quit event.
  engine->SendApplicationQuit();
  EXPECT_EQ(ReadSave()->stages->size(), 4u);
}

// A phone may kill a backgrounded app without another callback: the save
// and the preferences are on disk before the background event returns.
TEST_F(DataManagerTest, GoingToTheBackgroundWritesTheSaveAndThePreferences) {
  auto stages = Catalogue(3);
  Make(stages);
  Frames(1);
  stages->list[1]->isUnlocked = true;
  // Only set, not saved, so the key can reach the file only through the pause event.
  Preferences::Get().SetInt("rate", 1);
  engine->SendApplicationPause(true);
  auto written = ReadSave();
  ASSERT_TRUE(written);
  EXPECT_EQ(written->stages->size(), 2u);
  // Reads the file itself, because asking Preferences would be answered from memory and prove
  // nothing about the disk.
  auto prefs = ReadFile(Preferences::Get().path());
  ASSERT_TRUE(prefs);
  EXPECT_NE(std::string(prefs->begin(), prefs->end()).find("\"rate\""), std::string::npos);

  // Coming back writes nothing.
  fs::remove(save);
  engine->SendApplicationPause(false);
  EXPECT_FALSE(fs::exists(save));
}

TEST_F(DataManagerTest, AnUnreadableSaveIsKeptAsideAndTheGameStartsFresh) {
  WriteText(save, "not a save file");
  auto stages = Catalogue(3);
  DataManager* dm = Make(stages);
  Frames(1);
  EXPECT_EQ(calls.back(), "loaded 2");
  EXPECT_EQ(logs.Count("[LoadData]: Exception: GameData ", log::Level::Error), 1);
  // The bytes are kept under a second name, which frees the usual path for new saves.
  EXPECT_EQ(ReadText(save + ".bad"), "not a save file");
  EXPECT_EQ(dm->CurrentStage(), stages->list[0]);
  dm->Save();
  EXPECT_TRUE(ReadSave());
  // The later save went to the usual path and left the kept copy as it was.
  EXPECT_EQ(ReadText(save + ".bad"), "not a save file");
}

// Out of descriptors or permissions at start: the game plays on with fresh
// data, and the player's real progress is neither moved nor overwritten.
TEST_F(DataManagerTest, ASaveThatCannotBeReadIsNeitherMovedNorOverwrittenThisRun) {
  GameData stored;
  for (int level = 1; level <= 3; ++level) stored.stages->push_back(SavedStage(level, true, level == 3));
  WriteSave(stored);
  const std::string before = ReadText(save);
  auto stages = Catalogue(3);
  DataManager* dm = Make(stages);
  // Access is taken away only for the frame that loads. By the time of the saves below the file is
  // accessible again, so it stays intact only because the manager remembers the failed read.
  WithoutReadPermission(save, [&] { Frames(1); });
  EXPECT_EQ(calls.back(), "loaded 2");
  EXPECT_EQ(dm->CurrentStage(), stages->list[0]);
  EXPECT_FALSE(stages->list[2]->isUnlocked);
  // Only a file that was read but could not be decoded is set aside; this one may be perfectly
  // good.
  EXPECT_FALSE(fs::exists(save + ".bad"));

  dm->Save();
  engine->SendApplicationQuit();
  // Two warnings, one for the explicit save and one for the quit: the block lasts for the whole
  // run and is not used up by the first attempt.
  EXPECT_EQ(logs.Count("[SaveData] skipped: " + save + " could not be read at start", log::Level::Warning), 2);
  EXPECT_EQ(logs.Count("[SaveData] Done"), 0);
  EXPECT_EQ(ReadText(save), before);
}

TEST_F(DataManagerTest, ResetsDeleteTheSaveFileAndThePreferences) {
  auto stages = Catalogue(3);
  DataManager* dm = Make(stages);
  Frames(1);
  for (auto& s : stages->list) {
    s->isUnlocked = true;
    s->successCount = 2;
  }
  dm->SetCurrentStage(stages->list[2]);
  dm->Save();
  Preferences::Get().SetInt("rate", 1);
  // Puts the key on disk, so the reset has to remove it from there and not only from memory.
  Preferences::Get().Save();
  ASSERT_TRUE(fs::exists(save));

  dm->ResetData();
  EXPECT_FALSE(fs::exists(save));
  EXPECT_FALSE(Preferences::Get().HasKey("rate"));
  // Discards the state in memory, so the next access has to start from the file.
  Preferences::ResetForTests();
  EXPECT_FALSE(Preferences::Get().HasKey("rate"));  // also gone from the file
  EXPECT_EQ(logs.Count("Reset Level "), 1);
  EXPECT_EQ(logs.Count("Reset game data"), 1);
  EXPECT_EQ(logs.Count("Reset and Update data to BUILD!!!"), 1);
  EXPECT_EQ(stages->list[2]->successCount, 0);
  EXPECT_FALSE(stages->list[1]->isUnlocked);
  EXPECT_EQ(dm->CurrentStage(), stages->list[0]);

  // Without a catalogue the reset reports an error and not success. The log was not cleared, so a
  // count that is still 1 is the line of the first reset.
  dm->stagesAsset = nullptr;
  dm->ResetData();
  EXPECT_EQ(logs.Count("Please update and save DATA before build!!!", log::Level::Error), 1);
  EXPECT_EQ(logs.Count("Reset and Update data to BUILD!!!"), 1);
  EXPECT_EQ(dm->CurrentStage(), nullptr);
}

TEST_F(DataManagerTest, TheSceneNamesTheAuthoredCataloguesByFile) {
  // Has to come before parsing, since the scene text refers to the component by its type name.
  RegisterDataTypes();
  PrefabResult r = Prefabs::FromText(R"({"name": "Main", "components": [{"type": "DataManager",
      "stagesAsset": "data/Stages.json", "thumbnailAsset": "data/Thumbnails.json",
      "gameConfig": "data/GameConfig.json"}]})",
                                     "scenes/Test.scene.json");
  ASSERT_TRUE(r) << (r.errors.empty() ? "" : r.errors[0]);
  GameObject* live = Prefabs::Instantiate(*r.root);
  auto* dm = live->GetComponent<DataManager>();
  ASSERT_TRUE(dm);
  ASSERT_TRUE(dm->stagesAsset);
  ASSERT_TRUE(dm->thumbnailAsset);
  ASSERT_TRUE(dm->gameConfig);
  EXPECT_EQ(dm->stagesAsset, r.root->GetComponent<DataManager>()->stagesAsset);  // copies share the catalogue
  EXPECT_EQ(*dm->gameConfig, GameConfig{});
  Frames(1);
  EXPECT_EQ(*dm->CurrentStage()->name, "Level_1");
  EXPECT_EQ(dm->thumbnailAsset->GetSpriteByLevel("Level_1")->name, "Level_1");

  // Three different mistakes in one component: a missing file, a number in place of a path, and a
  // folder. Each is reported with the type and field it belongs to, so one bad reference does not
  // hide the others.
  PrefabResult bad = Prefabs::FromText(R"({"name": "Main", "components": [{"type": "DataManager",
      "stagesAsset": "data/Missing.json", "gameConfig": 3, "thumbnailAsset": "data"}]})",
                                       "scenes/Bad.scene.json");
  EXPECT_FALSE(bad);
  // Joined into one text because the checks search for parts of messages in no fixed order, and so
  // that a failure prints the full set.
  std::string all;
  for (auto& e : bad.errors) all += e + "\n";
  EXPECT_EQ(bad.errors.size(), 3u) << all;
  EXPECT_NE(all.find("DataManager.stagesAsset: data/Missing.json: cannot be read"), std::string::npos) << all;
  EXPECT_NE(all.find("DataManager.thumbnailAsset: data: cannot be read (" + Paths::Content("data") +
                     ": is a folder, not a file)"),
            std::string::npos)
      << all;
  EXPECT_NE(all.find("DataManager.gameConfig: expected the path of a file under content/"), std::string::npos) << all;
}

}  // namespace
}  // namespace mk::test
