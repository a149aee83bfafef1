#pragma once
// Follows one play of a level from its start to its win. On the first win
// of a level it unlocks the next stage, makes it current, saves the game,
// reports the completion and gives a haptic pulse; every win moves the
// current stage on and clears the won stage's saved steps. It also counts
// the open popups (settings, level list) and tells the level whether one is
// open. Reached only through the bus.
#include <cstdint>

#include "core/EventDispatcher.h"
#include "engine/Component.h"
#include "platform/Clock.h"
#include "engine/content/Fields.h"

namespace mk {

class LevelMakeUp;
struct StageData;

class GameCoreManager : public Component {
 public:
  Ref<LevelMakeUp> currentLevel;                // the level announced by InitLevelInfo
  std::shared_ptr<StageData> currentLevelData;  // the stage named like that level, or none
  bool useHint = false;
  bool canDraw = true;  // false while a popup is open
  bool isWin = false;   // this level's win has been handled
  float numberOfPopup = 0;
  IClock::TimePoint finishTime{};  // the device clock at the latest WinLevel
  IClock::TimePoint startTime{};   // and at the latest InitLevel

  void InitLevelHandler(const EventParam& param);
  void InitLevelInfoHandler(const EventParam& param);
  void WinLevelHandler(const EventParam& param);
  void ShowHintHandler(const EventParam& param);
  void ShowPopup(const EventParam& param);
  void HidePopup(const EventParam& param);

  static void Describe(Fields<GameCoreManager>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void WinHandle();
  void SetPopup(bool isPopup);
  std::vector<EventConnection> connections_;
};

// The win effect, spawned by authored content (a button, an animation cue).
class EffectManager : public Component {
 public:
  Ref<GameObject> efxWin;
  static EffectManager* instance();
  static void SpawnEfxWin();
  static void Describe(Fields<EffectManager>& f);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline Ref<EffectManager> instance_;
};

}  // namespace mk
