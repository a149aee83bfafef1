#include "game/LevelManager.h"

#include <algorithm>
#include <cmath>

#include "audio/MusicManager.h"
#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/content/ContentLoader.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/tween/Tweens.h"
#include "game/GameCoreManager.h"
#include "game/GameServices.h"
#include "level/LevelMakeUp.h"
#include "level/LevelServices.h"
#include "ui/panels/UIManager.h"

namespace mk {

namespace {
constexpr const char* kFallbackLevel = "Level_1";
constexpr int32_t kFallbackTries = 3;
constexpr float kPreloadDelay = 1;

std::string NameOf(const std::shared_ptr<StageData>& s) { return s ? s->name.value_or("") : std::string(); }

std::shared_ptr<StageData> Current() {
  return DataManager::HasInstance() ? DataManager::Instance()->CurrentStage() : nullptr;
}

StagesAsset* Stages() { return DataManager::HasInstance() ? DataManager::Instance()->stagesAsset.get() : nullptr; }
}  // namespace

void LevelManager::Describe(Fields<LevelManager>& f) {
  f.Field("levelTransform", &LevelManager::levelTransform)
      .Field("bg", &LevelManager::bg)
      .Field("before", &LevelManager::before)
      .Field("hintCircle", &LevelManager::hintCircle)
      .Field("startOnDataLoaded", &LevelManager::startOnDataLoaded)
      .Field("startStageIndex", &LevelManager::startStageIndex)
      .Field("musicDelay", &LevelManager::musicDelay)
      .Field("beforeOfView", &LevelManager::beforeOfView);
}

namespace {
// The level's questions answered by the game's advert facade and the screen fit.
class GameLevelServices : public LevelServices {
 public:
  void ShowMREC(const std::string& placement, const std::string& itemId) override {
    GameServices::Ads().ShowMREC(placement, itemId);
  }
  void HideMREC() override { GameServices::Ads().HideMREC(); }
  bool IsInterstitialDueBetweenSteps() override {
    IGameAds& ads = GameServices::Ads();
    return ads.IsTimeToShowAds() && (ads.InterstitialIsReady() || ads.BackfillIsReady());
  }
  float OriginOrthoByScreen() override { return UIManager::originOrthoByScreen(); }
};
GameLevelServices gameLevelServices;
}  // namespace

void LevelManager::Awake() {
  LevelServices::Install(&gameLevelServices);
  Ref<LevelManager> self(this);
  dataLoadedHandle_ = DataManager::AddOnDataLoaded([self] {
    if (LevelManager* m = self.Get()) m->DataLoaded();
  });
}

void LevelManager::OnEnable() {
  auto& bus = *EventDispatcher::Instance();
  auto on = [&](EventID id, void (LevelManager::*h)(const EventParam&)) {
    connections_.push_back(bus.RegisterListener(id, EventCallback::Of(this, h), EventType::Normal));
  };
  on(EventID::Replay, &LevelManager::ReplayHandler);
  on(EventID::InitLevel, &LevelManager::InitLevelHandler);
  on(EventID::ChangeBGWin, &LevelManager::ChangeBGWinHandler);
}

void LevelManager::OnDisable() { connections_.clear(); }

void LevelManager::Start() {
  // An address with no asset is an expected miss (the fallback follows); a
  // broken file is worth a line of its own.
  ContentLoader::SetFailureHandler([](const std::string& address, ContentFailure kind, const std::string& message) {
    if (kind != ContentFailure::UnknownAddress) log::Error("[LevelManager] " + address + ": " + message);
  });
}

void LevelManager::OnDestroy() {
  LevelServices::Install(nullptr);
  DataManager::RemoveOnDataLoaded(dataLoadedHandle_);
  ReleaseNext();
  ReleaseTemplate();
}

void LevelManager::DataLoaded() {
  Tweens::DelayedCall(musicDelay, [] { MusicManager::Play({}, 0, true, 0.5f, 0); }).SetTarget(*this);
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
  // After every other data-loaded handler of this frame (the navigation's
  // connectivity countdown starts there), as a player's first tap would be.
  MainThreadDispatcher::Enqueue([self = Ref<LevelManager>(this)] {
    if (self) EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
  });
}

void LevelManager::ReleaseTemplate() {
  // The loader owns what it loaded, under its address; the preloaded
  // template may be the same one (a stage appended past the last re-uses a
  // level) and stays.
  if (!currentAddress_.empty() && currentAddress_ != nextAddress_) ContentLoader::Release(currentAddress_);
  currentAddress_.clear();
  currentLevel = nullptr;
}

void LevelManager::ReleaseNext() {
  if (!nextAddress_.empty() && nextAddress_ != currentAddress_) ContentLoader::Release(nextAddress_);
  nextAddress_.clear();
  nextLevel = nullptr;
}

void LevelManager::SetPicture(SpriteRenderer* r, const PictureRef* pic, float ofView) {
  if (!r) return;
  r->sprite = Sprite{};
  // A missing picture (logged by the renderer) leaves the camera's colour
  // rather than a checkerboard over the whole view.
  if (!pic || TextureCache::Current().IsMissing(pic->file)) return;
  r->sprite.path = pic->file;
  // Cover `ofView` of the camera's view, keeping the picture's shape.
  glm::vec2 size = r->sprite.WorldSize();
  Camera* cam = Camera::main();
  if (!cam || size.x <= 0 || size.y <= 0) return;
  const float h = 2 * cam->orthographicSize, w = h * cam->aspect();
  const float s = ofView * std::max(w / size.x, h / size.y);
  r->transform().SetLocalScale(glm::vec3(s, s, 1));
}

void LevelManager::LateUpdate() {
  FitBackground();
  PlaceBefore();
}

void LevelManager::PlaceBefore() {
  SpriteRenderer* r = before.Get();
  Camera* cam = Camera::main();
  if (!r || !cam || !r->gameObject().activeInHierarchy() || r->sprite.path.empty()) return;
  const glm::vec2 size = r->sprite.WorldSize();
  const float h = 2 * cam->orthographicSize, w = h * cam->aspect();
  if (!(size.x > 0 && size.y > 0 && h > 0 && w > 0)) return;
  // The same share of the view however the win's camera zooms (inside it on
  // both axes, so a wide window does not blow it up), and in the view's top
  // left corner below the HUD's top row, at every window shape.
  const float s = beforeOfView * std::min(w / size.x, h / size.y);
  r->transform().SetLocalScale(glm::vec3(s, s, 1));
  const glm::vec3 eye = cam->transform().position();
  glm::vec3 at = r->transform().position();
  at.x = eye.x - w / 2 + kBeforeMargin * w + size.x * s / 2;
  at.y = eye.y + h / 2 - kBeforeBelowTop * h - size.y * s / 2;
  r->transform().SetPosition(at);
}

void LevelManager::FitBackground() {
  SpriteRenderer* r = bg.Get();
  Camera* cam = Camera::main();
  if (!r || !cam || r->sprite.path.empty()) return;
  const glm::vec2 size = r->sprite.WorldSize();
  const float aspect = cam->aspect();
  if (!(size.x > 0 && size.y > 0 && aspect > 0 && cam->orthographicSize > 0)) return;
  const glm::vec2 half(cam->orthographicSize * aspect, cam->orthographicSize);
  // The picture is drawn for the view the level is played in, so it follows
  // the zoom rather than being cropped by it; a hair over the view, so no
  // edge pixel of the camera's colour shows.
  const float scale = 1.002f * std::max(2 * half.x / size.x, 2 * half.y / size.y);
  r->transform().SetLocalScale(glm::vec3(scale, scale, 1));
  // Centred on the character where the view allows; when the camera moves
  // off, the picture slides only as far as it must to keep covering.
  const glm::vec3 eye = cam->transform().position();
  const glm::vec3 home = levelTransform ? levelTransform->transform().position() : glm::vec3(0);
  const glm::vec2 slack = glm::max(size * scale * 0.5f - half, glm::vec2(0));
  glm::vec3 at = r->transform().position();
  at.x = std::clamp(home.x, eye.x - slack.x, eye.x + slack.x);
  at.y = std::clamp(home.y, eye.y - slack.y, eye.y + slack.y);
  r->transform().SetPosition(at);
}

void LevelManager::ChangeBackground(bool isWin) {
  const ThumbnailManager* pictures =
      DataManager::HasInstance() ? DataManager::Instance()->thumbnailAsset.get() : nullptr;
  auto stage = Current();
  if (isWin) {
    if (pictures && stage) SetPicture(bg.Get(), pictures->GetBgByLevel(stage->background.value_or("")), 1);
    if (SpriteRenderer* b = before.Get()) {
      if (pictures && stage) SetPicture(b, pictures->GetBeforeByLevel(NameOf(stage)), beforeOfView);
      b->gameObject().SetActive(true);
    }
  } else {
    if (pictures) SetPicture(bg.Get(), pictures->GetGamePlayBg(), 1);
    if (SpriteRenderer* b = before.Get()) b->gameObject().SetActive(false);
  }
  FitBackground();
  PlaceBefore();
}

void LevelManager::ChangeBGWinHandler(const EventParam&) { ChangeBackground(true); }

void LevelManager::ReplayHandler(const EventParam&) {
  StagesAsset* stages = Stages();
  auto stage = Current();
  if (!stages || !stage) {
    log::Error("[LevelManager] Replay with no current stage");
    return;
  }
  // On the win screen the current stage has already moved on: the level
  // before it is the one just won. At the first stage there is none, so the
  // stage itself is played again.
  if (auto previous = stages->GetCurrent(stage->index - 1)) DataManager::Instance()->SetCurrentStage(previous);
  else log::Warn("[LevelManager] Replay: no stage before index " + std::to_string(stage->index) + "; replaying it");
  EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
}

void LevelManager::InitLevelHandler(const EventParam&) {
  ChangeBackground(false);
  EventDispatcher::Instance()->PostEvent(EventID::ShowSplash, 1.0f);
  MusicManager::UnPause(2);
  const std::string name = NameOf(Current());
  log::Info("INIT " + name);
  ReleaseTemplate();
  if (GameObject* container = levelTransform.Get()) {
    Transform& t = container->transform();
    for (int i = t.childCount(); i-- > 0;) gameObject().scene().Destroy(&t.GetChild(i)->gameObject());
  }
  levelInstance = nullptr;
  if (GameObject* next = nextLevel.Get(); next && next->name() == name) {
    currentLevel = nextLevel;
    currentAddress_ = nextAddress_;
    nextLevel = nullptr;
    nextAddress_.clear();
    loading_.clear();
    InitLevel();
    return;
  }
  ReleaseNext();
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
    if (templ && address != currentAddress_ && address != nextAddress_) ContentLoader::Release(address);
    return;
  }
  loading_.clear();
  if (!templ) {
    log::Warn("[LevelManager] the level \"" + address + "\" could not be loaded");
  } else if (!templ->GetComponent<LevelMakeUp>()) {
    log::Error("[LevelManager] " + address + " has no LevelMakeUp on its root");
    if (address != nextAddress_) ContentLoader::Release(address);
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
      // Nothing will arrive to close the splash.
      EventDispatcher::Instance()->PostEvent(EventID::HideSplash, true);
      return;
    }
    ++stepTry;
    log::Warn("[LevelManager] trying " + std::string(kFallbackLevel) + " instead (" + std::to_string(stepTry) +
              " of " + std::to_string(kFallbackTries) + ")");
    LoadLevelByAddress(kFallbackLevel);
    return;
  }
  Transform* parent = levelTransform ? &levelTransform->transform() : nullptr;
  GameObject* instance = gameObject().scene().Instantiate(*templ, parent);
  if (!instance) {
    log::Error("[LevelManager] the level " + templ->name() + " could not be created");
    EventDispatcher::Instance()->PostEvent(EventID::HideSplash, true);
    return;
  }
  instance->SetName(templ->name());
  levelInstance = instance->GetComponent<LevelMakeUp>();
  if (LevelMakeUp* level = levelInstance.Get()) {
    level->hintCircle = hintCircle;
    level->interstitialDue = [] {
      IGameAds& ads = GameServices::Ads();
      return ads.IsTimeToShowAds() && (ads.InterstitialIsReady() || ads.BackfillIsReady());
    };
  }
  AfterInitLevel();
}

// Run once per level, right after its instance exists.
void LevelManager::AfterInitLevel() {
  if (auto stage = Current()) GameServices::LogEvent("level_start", {{"level", std::to_string(stage->level)}});
  EventDispatcher::Instance()->PostEvent(EventID::InitLevelInfo, levelInstance);
  Tweens::DelayedCall(kPreloadDelay, [this] {
                 StagesAsset* stages = Stages();
                 auto stage = Current();
                 if (!stages || !stage) return;
                 if (stage->index + 1 >= static_cast<int32_t>(stages->list.size())) getUnlimitedLevel();
                 PreloadLevel();
               })
      .SetTarget(*this);
}

void LevelManager::PreloadLevel() {
  StagesAsset* stages = Stages();
  auto stage = Current();
  if (stages && stage && stage->index + 1 < static_cast<int32_t>(stages->list.size()))
    PreLoadLevelByAddress(stage->index + 1);
}

void LevelManager::PreLoadLevelByAddress(int index) {
  StagesAsset* stages = Stages();
  if (!stages) return;
  Adrress = NameOf(stages->StageStatus(index));
  if (Adrress.empty()) return;
  const std::string address = Adrress;
  Ref<LevelManager> self(this);
  ContentLoader::LoadAsync(*this, address, [self, address](GameObject* templ) {
    if (LevelManager* m = self.Get()) m->OnCompletedNextLevel(address, templ);
  });
}

void LevelManager::OnCompletedNextLevel(const std::string& address, GameObject* templ) {
  if (!templ || !templ->GetComponent<LevelMakeUp>()) return;
  if (!nextAddress_.empty() && nextAddress_ != address) ReleaseNext();
  nextLevel = templ;
  nextAddress_ = address;
}

std::shared_ptr<StageData> LevelManager::getUnlimitedLevel() {
  StagesAsset* stages = Stages();
  auto stage = Current();
  if (!stages || !stage || stages->list.empty()) return nullptr;
  const int n = static_cast<int>(stages->list.size());
  const int i = stage->index;
  const int half = n / 2;
  const int m = half == 0 ? 0 : ((i + 1 - n) / half) * half;
  std::shared_ptr<StageData> s;
  // The pick is re-drawn while a stage of that name already sits in the
  // latest block; bounded, so a block made only of repeats still ends.
  for (int tries = 0; tries < 64; ++tries) {
    const int k = half == 0 ? m : Random::Range(m, m + half);
    s = stages->StageStatus(k);
    if (!s || !stages->FindStage(NameOf(s), n + m, i)) break;
  }
  if (!s) return nullptr;
  auto added = std::make_shared<StageData>();
  added->name = s->name;
  added->id = s->name;
  added->index = i + 1;
  added->level = i + 2;
  added->isUnlocked = false;
  stages->list.push_back(added);
  log::Info("[LevelManager] level " + std::to_string(added->level) + " added past the last stage, playing " +
            NameOf(added));
  return added;
}

void RegisterGameTypes() {
  RegisterComponent<LevelManager>("LevelManager");
  RegisterComponent<GameCoreManager>("GameCoreManager");
  RegisterComponent<EffectManager>("EffectManager");
}

}  // namespace mk
