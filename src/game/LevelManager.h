#pragma once
// Turns the current stage of the catalogue into a playing level: on
// InitLevel it throws the previous level away, loads the stage's level by
// its address (the stage name) through the content loader, creates the
// level under its container and hands it the hint marker's template. An
// address that cannot be loaded falls back to "Level_1", at most three
// times in a run.
//
// Until the game's screens exist it also starts the level itself once the
// data is loaded: the stage given by startStageIndex (the command line's
// --level, as picking it in the level grid would, locked or not), else the
// current one.
#include <cstdint>
#include <string>

#include "core/EventDispatcher.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/content/Fields.h"

namespace mk {

class GameObject;
class LevelMakeUp;

class LevelManager : public Component {
 public:
  Ref<GameObject> levelTransform;  // level instances are created under it; all its children are levels
  Ref<GameObject> hintCircle;      // the hint marker's template, handed to every level
  Ref<GameObject> currentLevel;    // the loaded template of the current stage
  Ref<LevelMakeUp> levelInstance;
  int32_t stepTry = 0;             // fallback loads of the first level so far; never reset
  bool startOnDataLoaded = true;   // start a level when the data is loaded (no home screen yet)
  int32_t startStageIndex = -1;    // >= 0: the stage to start with instead of the current one

  void InitLevelHandler(const EventParam& param);

  static void Describe(Fields<LevelManager>& f);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void DataLoaded();
  void LoadLevelByAddress(const std::string& address);
  void OnCompletedCurrentLevel(const std::string& address, GameObject* templ);
  void InitLevel();
  void AfterInitLevel();
  void ReleaseTemplate();

  EventConnection initLevel_;
  int dataLoadedHandle_ = 0;
  std::string loading_;         // the address being loaded, empty when none
  std::string currentAddress_;  // the address currentLevel was loaded under
};

void RegisterGameTypes();

}  // namespace mk
