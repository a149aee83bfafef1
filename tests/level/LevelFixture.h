#pragma once
// A headless engine with the level's component types, a data manager over a
// catalogue of one stage kept in the test's own data folder, and helpers to
// load a test level from tests/level/levels, run it to a state, move its tool
// and read what the bus carried. The test levels' character is the small
// skeleton of tests/level/content, searched before the game's content, so
// the game's art can change without moving these tests.
#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "TestSupport.h"
#include "core/EventDispatcher.h"
#include "data/DataManager.h"
#include "engine/FileIo.h"
#include "engine/Paths.h"
#include "engine/book/PageCurlBook.h"
#include "engine/content/Prefab.h"
#include "engine/scratch/ScratchLayer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "level/LevelMakeUp.h"
#include "level/LevelTypes.h"
#include "tools/DragDrop.h"
#include "tools/MakeupStepInfo.h"

namespace mk::test {

inline void RegisterLevelTestTypes() {
  static const bool registered = [] {
    RegisterLevelContentTypes();
    return true;
  }();
  (void)registered;
}

// The content roots with the level tests' own in front.
inline std::vector<std::string> LevelTestContentRoots() {
  std::vector<std::string> roots = {(SourceDir() / "tests/level/content").string()};
  for (const std::string& r : Paths::ContentRoots()) roots.push_back(r);
  return roots;
}

// The text of a test level file.
inline std::string TestLevelText(const std::string& name) {
  auto text = ReadTextFile((SourceDir() / "tests/level/levels" / name).string());
  if (!text) {
    ADD_FAILURE() << text.error().Message();
    return {};
  }
  return *text;
}

class LevelTest : public EngineTest {
 protected:
  void SetUp() override {
    RegisterLevelTestTypes();
    Paths::SetDataDir(dataDir_.path.string());
    static const std::vector<std::string> roots = LevelTestContentRoots();
    Paths::SetContentRoots(roots);
  }
  void TearDown() override {
    connections.clear();
    engine.reset();
    Paths::SetContentRoots({});
  }
  // The data manager over stages named `names` (index i, level i + 1), loaded by the next frame.
  DataManager* MakeStages(const std::vector<std::string>& names) {
    DataManager* data = Create("Data")->AddComponent<DataManager>();
    StagesAsset::List list;
    for (size_t i = 0; i < names.size(); ++i) {
      auto s = std::make_shared<StageData>();
      s->name = s->id = names[i];
      s->index = static_cast<int32_t>(i);
      s->level = static_cast<int32_t>(i) + 1;
      s->isUnlocked = i == 0;
      list.push_back(s);
    }
    data->stagesAsset = std::make_shared<StagesAsset>(list);
    data->thumbnailAsset = std::make_shared<ThumbnailManager>();
    data->gameConfig = std::make_shared<GameConfig>();
    return data;
  }

  // A fresh engine and an empty data folder, for a test that runs a level several times.
  void Restart() {
    connections.clear();
    posted.clear();
    level = nullptr;
    engine.reset();
    std::error_code ec;
    for (auto& e : std::filesystem::directory_iterator(dataDir_.path, ec)) std::filesystem::remove_all(e.path(), ec);
    engine = std::make_unique<Engine>();
  }

  // A data manager whose catalogue has one unlocked, current stage named `stageName`, loaded.
  DataManager* MakeData(const std::string& stageName = "Level_1") {
    GameObject* o = Create("Data");
    DataManager* data = o->AddComponent<DataManager>();
    auto stage = std::make_shared<StageData>();
    stage->name = stageName;
    stage->id = stageName;
    stage->level = 1;
    stage->isUnlocked = true;
    data->stagesAsset = std::make_shared<StagesAsset>(StagesAsset::List{stage});
    data->thumbnailAsset = std::make_shared<ThumbnailManager>();
    data->gameConfig = std::make_shared<GameConfig>();
    Frames(1);  // the data manager loads when it first runs
    data->SetCurrentStage(stage);
    return data;
  }
  StageData& Stage() { return *DataManager::Instance()->CurrentStage(); }
  void Saved(std::vector<StageStepData> steps) { Stage().saveStep = std::move(steps); }

  // Builds a test level into the scene; it sets itself up from the next frame on.
  LevelMakeUp* Load(const std::string& file) { return FromText(TestLevelText(file), file); }
  LevelMakeUp* FromText(const std::string& text, const std::string& file) {
    PrefabResult r = Prefabs::FromText(text, file);
    for (auto& e : r.errors) ADD_FAILURE() << e;
    if (!r.root) return nullptr;
    GameObject* instance = Prefabs::Instantiate(*r.root);
    r.root->scene().DestroyImmediate(r.root);
    level = instance->GetComponent<LevelMakeUp>();
    return level;
  }

  // Runs frames until `done` holds; fails after `limit` frames.
  template <class F>
  bool RunUntil(F done, int limit = 1200) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      Frames(1);
    }
    ADD_FAILURE() << "condition not reached in " << limit << " frames";
    return false;
  }
  bool RunToState(GameState s, int step, int limit = 1200) {
    return RunUntil([&] { return level->gameState == s && level->currentStep == step && !level->isSetup; }, limit);
  }
  // IDLE of `step`, its intro over.
  bool RunToIdle(int step) {
    return RunUntil([&] { return level->gameState == GameState::IDLE && level->currentStep == step && !level->changeState; });
  }

  MakeupStepData& Step(int i) { return level->stepDatas[static_cast<size_t>(i)]; }
  MakeupStepInfo& Area(int step, int area) { return *Step(step).stepInfo[static_cast<size_t>(area)].Get(); }
  // Puts the working point of step `i` on `world` (the tool moves with it).
  void PutToolAt(int i, glm::vec3 world) {
    DragDrop* tool = Step(i).tool.Get();
    glm::vec3 offset = tool->transform().position() - Step(i).origin->transform().position();
    tool->transform().SetPosition(world + offset);
  }
  glm::vec3 TargetOf(int step, int area) { return Area(step, area).target->transform().position(); }

  // Every post of `id` from now on, with its payload.
  std::vector<std::any>& Listen(EventID id) {
    std::vector<std::any>& out = posted[static_cast<int>(id)];
    connections.push_back(EventDispatcher::Instance()->RegisterListener(
        id, EventCallback::Custom(nullptr, "test", [&out](const EventParam& p) { out.push_back(p); })));
    return out;
  }

  LevelMakeUp* level = nullptr;
  std::map<int, std::vector<std::any>> posted;
  std::vector<EventConnection> connections;

 private:
  TempDir dataDir_;
};

}  // namespace mk::test
