/*
 * Turns bus events into play state and saved progress, and holds a small separate component that
 * switches on the win effect. InitLevel starts the clock and rearms the win, InitLevelInfo later
 * brings the level instance, and WinLevel measures from that start and updates the stage data.
 * Popup events share one counter, whose state is passed to the level held at that moment.
 */
#include "game/GameCoreManager.h"

#include <chrono>

#include "audio/VibrateManager.h"
#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/content/Describe.h"
#include "game/GameServices.h"
#include "level/LevelMakeUp.h"

namespace mk {

void GameCoreManager::Describe(Fields<GameCoreManager>&) {}

void GameCoreManager::OnEnable() {
  auto& bus = *EventDispatcher::Instance();
  auto on = [&](EventID id, void (GameCoreManager::*h)(const EventParam&)) {
    connections_.push_back(bus.RegisterListener(id, EventCallback::Of(this, h), EventType::Normal));
  };
  on(EventID::InitLevel, &GameCoreManager::InitLevelHandler);
  on(EventID::InitLevelInfo, &GameCoreManager::InitLevelInfoHandler);
  on(EventID::WinLevel, &GameCoreManager::WinLevelHandler);
  on(EventID::ShowHint, &GameCoreManager::ShowHintHandler);
  on(EventID::ShowListLevel, &GameCoreManager::ShowPopup);
  on(EventID::HideListLevel, &GameCoreManager::HidePopup);
  on(EventID::ShowSetting, &GameCoreManager::ShowPopup);
  on(EventID::HideSetting, &GameCoreManager::HidePopup);
}

void GameCoreManager::OnDisable() { connections_.clear(); }


void GameCoreManager::InitLevelHandler(const EventParam&) {
  startTime = Platform::Clock().Now();
  isWin = false;
}

void GameCoreManager::InitLevelInfoHandler(const EventParam& param) {
  // Cleared first, so an empty or mistyped payload leaves no level rather than the previous one.
  currentLevel = nullptr;
  if (param.has_value()) {
    if (const auto* level = std::any_cast<Ref<LevelMakeUp>>(&param)) currentLevel = *level;
    else log::Error("[GameCoreManager] InitLevelInfo carries something other than a level; ignored");
  }
  currentLevelData = nullptr;
  // LevelManager names the instance after its template, which makes the object's name the key to
  // its stage. The first match wins when an appended stage repeats a name.
  if (LevelMakeUp* level = currentLevel.Get(); level && DataManager::HasInstance())
    if (auto& stages = DataManager::Instance()->stagesAsset)
      for (const auto& s : stages->list)
        if (s->name == level->gameObject().name()) {
          currentLevelData = s;
          break;
        }
  useHint = false;
}

void GameCoreManager::ShowHintHandler(const EventParam&) { useHint = true; }

void GameCoreManager::WinLevelHandler(const EventParam&) {
  finishTime = Platform::Clock().Now();
  if (isWin) return;
  WinHandle();
  // A repeated WinLevel would otherwise advance the stage again; InitLevel clears the flag.
  isWin = true;
}

void GameCoreManager::WinHandle() {
  if (!DataManager::HasInstance()) return;
  DataManager& data = *DataManager::Instance();
  auto current = data.CurrentStage();
  if (!current || !data.stagesAsset) {
    log::Error("[GameCoreManager] a level was won with no current stage");
    return;
  }
  data.needUpdateLevel.push_back(current->index);
  current->saveStep.reset();
  auto next = data.stagesAsset->GetNext(current->index);
  // Must be read before the unlock below. Replaying a won stage finds the next one already
  // unlocked, so nothing is reported; the last stage has no next and counts as no first win
  // either.
  const bool firstWin = next && !next->isUnlocked;
  if (firstWin) {
    const std::string level = std::to_string(current->level);
    // Whole seconds, cut rather than rounded: 61.9 s is sent as 61.
    const auto played = std::chrono::duration_cast<std::chrono::seconds>(finishTime - startTime).count();
    GameServices::LogEvent("level_pass", {{"level", level}, {"timeplayed", std::to_string(played)}});
    GameServices::LogAttribution("af_level_achieved", {{"level", level}});
  }
  current->successCount += 1;
  if (next) {
    next->isUnlocked = true;
    // From here the current stage is no longer the one won, which is why LevelManager's Replay
    // steps back one index.
    data.SetCurrentStage(next);
  }
  auto now = data.CurrentStage();
  if (now) data.needUpdateLevel.push_back(now->index);
  if (Trace::On())
    Trace::Line("save")
        .Str("reason", "win")
        .Str("stage", current->name.value_or(""))
        .Bool("unlocked", firstWin)
        .Str("current", now ? now->name.value_or("") : "");
  data.Save();
  VibrateManager::Haptic();
}

void GameCoreManager::ShowPopup(const EventParam&) {
  // A count rather than a flag: with two popups open, closing one leaves 1 and drawing stays off.
  numberOfPopup += 1;
  SetPopup(numberOfPopup > 0);
}

void GameCoreManager::HidePopup(const EventParam&) {
  numberOfPopup -= 1;
  SetPopup(numberOfPopup > 0);
}

void GameCoreManager::SetPopup(bool isPopup) {
  canDraw = !isPopup;
  if (LevelMakeUp* level = currentLevel.Get()) level->SetPopup(isPopup);
}

void EffectManager::Describe(Fields<EffectManager>& f) { f.Field("efxWin", &EffectManager::efxWin); }

EffectManager* EffectManager::instance() { return instance_.Get(); }

void EffectManager::Awake() { instance_ = Ref<EffectManager>(this); }

void EffectManager::OnDestroy() {
  // A newer instance may have taken the slot in Awake; an older one being destroyed must not empty
  // it.
  if (instance_.Get() == this) instance_.Reset();
}

void EffectManager::SpawnEfxWin() {
  if (EffectManager* m = instance_.Get())
    if (GameObject* o = m->efxWin.Get()) o->SetActive(true);
}

}  // namespace mk
