#include "game/LevelManager.h"

#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "level/LevelMakeUp.h"

namespace mk {

namespace {
constexpr const char* kFallbackLevel = "Level_1";
constexpr int32_t kFallbackTries = 3;
}  // namespace

void LevelManager::Describe(Fields<LevelManager>& f) {
  f.Field("levelTransform", &LevelManager::levelTransform)
      .Field("hintCircle", &LevelManager::hintCircle)
      .Field("startOnDataLoaded", &LevelManager::startOnDataLoaded)
      .Field("startStageIndex", &LevelManager::startStageIndex);
}

void LevelManager::Awake() {
  Ref<LevelManager> self(this);
  dataLoadedHandle_ = DataManager::AddOnDataLoaded([self] {
    if (LevelManager* m = self.Get()) m->DataLoaded();
  });
}

void LevelManager::OnEnable() {
  initLevel_ = EventDispatcher::Instance()->RegisterListener(
      EventID::InitLevel, EventCallback::Of(this, &LevelManager::InitLevelHandler), EventType::Normal);
}

void LevelManager::OnDisable() { initLevel_.Disconnect(); }

void LevelManager::OnDestroy() {
  DataManager::RemoveOnDataLoaded(dataLoadedHandle_);
  ReleaseTemplate();
}

void LevelManager::DataLoaded() {
  if (!startOnDataLoaded) return;
  if (startStageIndex >= 0 && DataManager::HasInstance()) {
    DataManager* data = DataManager::Instance();
    if (data->stagesAsset && data->stagesAsset->GetCurrent(startStageIndex)) {
      // As picking it in the level grid does: it becomes current, locked or not, and nothing is unlocked.
      data->stagesAsset->StageSelect(startStageIndex);
    } else {
      log::Error("[LevelManager] no stage has index " + std::to_string(startStageIndex) +
                 "; starting the current stage");
    }
  }
  EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
}

void LevelManager::ReleaseTemplate() {
  // The loader owns what it loaded, under its address.
  if (!currentAddress_.empty()) ContentLoader::Release(currentAddress_);
  currentAddress_.clear();
  currentLevel = nullptr;
}

void LevelManager::InitLevelHandler(const EventParam&) {
  std::string name;
  if (DataManager::HasInstance())
    if (auto stage = DataManager::Instance()->CurrentStage()) name = stage->name.value_or("");
  log::Info("INIT " + name);
  ReleaseTemplate();
  if (GameObject* container = levelTransform.Get()) {
    Transform& t = container->transform();
    for (int i = t.childCount(); i-- > 0;) gameObject().scene().Destroy(&t.GetChild(i)->gameObject());
  }
  levelInstance = nullptr;
  LoadLevelByAddress(name);
}

void LevelManager::LoadLevelByAddress(const std::string& address) {
  loading_ = address;
  Ref<LevelManager> self(this);
  ContentLoader::LoadAsync(*this, address, [self, address](GameObject* templ) {
    if (LevelManager* m = self.Get()) m->OnCompletedCurrentLevel(address, templ);
  });
}

void LevelManager::OnCompletedCurrentLevel(const std::string& address, GameObject* templ) {
  // A later InitLevel asked for another level meanwhile: this one is stale.
  if (address != loading_) {
    if (templ && address != currentAddress_) ContentLoader::Release(address);
    return;
  }
  loading_.clear();
  if (templ && !templ->GetComponent<LevelMakeUp>()) {
    log::Error("[LevelManager] " + address + " has no LevelMakeUp on its root");
    ContentLoader::Release(address);
    templ = nullptr;
  }
  currentLevel = templ;
  currentAddress_ = templ ? address : std::string();
  InitLevel();
}

void LevelManager::InitLevel() {
  GameObject* templ = currentLevel.Get();
  if (!templ) {
    if (stepTry >= kFallbackTries) {
      log::Error("[LevelManager] no level could be loaded; giving up after " + std::to_string(stepTry) +
                 " tries of " + kFallbackLevel);
      return;
    }
    ++stepTry;
    log::Warn("[LevelManager] the level could not be loaded; trying " + std::string(kFallbackLevel) + " (" +
              std::to_string(stepTry) + " of " + std::to_string(kFallbackTries) + ")");
    LoadLevelByAddress(kFallbackLevel);
    return;
  }
  Transform* parent = levelTransform ? &levelTransform->transform() : nullptr;
  GameObject* instance = gameObject().scene().Instantiate(*templ, parent);
  if (!instance) {
    log::Error("[LevelManager] the level " + templ->name() + " could not be created");
    return;
  }
  instance->SetName(templ->name());
  levelInstance = instance->GetComponent<LevelMakeUp>();
  if (LevelMakeUp* level = levelInstance.Get()) level->hintCircle = hintCircle;
  AfterInitLevel();
}

void LevelManager::AfterInitLevel() {
  // Preloading the next stage, the unlimited levels past the last one and
  // the level_start event come with the game flow.
  EventDispatcher::Instance()->PostEvent(EventID::InitLevelInfo, levelInstance);
}

void RegisterGameTypes() { RegisterComponent<LevelManager>("LevelManager"); }

}  // namespace mk
