#pragma once
// Turns the current stage of the catalogue into a playing level: on
// InitLevel it throws the previous level away, loads the stage's level by
// its address (the stage name) through the content loader, creates the
// level under its container and hands it the hint marker's template. An
// address that cannot be loaded falls back to "Level_1", at most three
// times in a run.
//
// Around that it swaps the background (in-game, or the level's win
// background with its before picture), shows the splash, resumes the music,
// preloads the next stage's level, appends a stage past the last one (the
// unlimited levels) and replays the level just won.
//
// With startOnDataLoaded (the command line's --level, or a scene without a
// home screen) it starts a level itself once the data is loaded: the stage
// given by startStageIndex (as picking it in the level grid would, locked or
// not), else the current one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/content/Fields.h"

namespace mk {

class GameObject;
class LevelMakeUp;
class SpriteRenderer;
struct PictureRef;
struct StageData;

class LevelManager : public Component {
 public:
  Ref<GameObject> levelTransform;  // level instances are created under it; all its children are levels
  Ref<GameObject> hintCircle;      // the hint marker's template, handed to every level
  // The background behind the level and the before picture of the win
  // background: world sprites, since every canvas draws over the world.
  // The background stays centred where it stands (on the character) and is
  // scaled every frame to cover the camera's whole view, through the level's
  // zooms and at every window shape.
  Ref<SpriteRenderer> bg;
  Ref<SpriteRenderer> before;
  Ref<GameObject> currentLevel;    // the loaded template of the current stage
  Ref<GameObject> nextLevel;       // the preloaded template of the following stage, or none
  Ref<LevelMakeUp> levelInstance;
  std::string Adrress;             // address of the template being preloaded (spelled so)
  int32_t stepTry = 0;             // fallback loads of the first level so far; never reset
  bool startOnDataLoaded = true;   // start a level when the data is loaded (no home screen)
  int32_t startStageIndex = -1;    // >= 0: the stage to start with instead of the current one
  float musicDelay = 1;            // seconds after the data is loaded before the music starts
  float beforeOfView = 0.3f;       // the before picture's size, as a share of the view it would cover

  void InitLevelHandler(const EventParam& param);
  void ReplayHandler(const EventParam& param);
  void ChangeBGWinHandler(const EventParam& param);
  void ChangeBackground(bool isWin);
  // Appends one stage past the last, re-using the level of a stage from the
  // catalogue's first half; returns it (null without a catalogue).
  std::shared_ptr<StageData> getUnlimitedLevel();

  static void Describe(Fields<LevelManager>& f);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  void DataLoaded();
  void LoadLevelByAddress(const std::string& address);
  void OnCompletedCurrentLevel(const std::string& address, GameObject* templ);
  void InitLevel();
  void AfterInitLevel();
  void PreloadLevel();
  void PreLoadLevelByAddress(int index);
  void OnCompletedNextLevel(const std::string& address, GameObject* templ);
  void ReleaseTemplate();
  void ReleaseNext();
  void SetPicture(SpriteRenderer* r, const PictureRef* pic, float ofView);
  void FitBackground();
  void PlaceBefore();
  static constexpr float kBeforeMargin = 0.03f;     // of the view's width, from its left edge
  static constexpr float kBeforeBelowTop = 0.14f;   // of the view's height: clear of the HUD's top row

  std::vector<EventConnection> connections_;
  int dataLoadedHandle_ = 0;
  std::string loading_;         // the address being loaded, empty when none
  std::string currentAddress_;  // the address currentLevel was loaded under
  std::string nextAddress_;     // the address nextLevel was loaded under
};

void RegisterGameTypes();

}  // namespace mk
