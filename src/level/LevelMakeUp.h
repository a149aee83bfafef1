#pragma once
// The controller of a makeover level, on the root of every level file. It
// sets the level up, replays the steps a save says are finished, then runs
// the current step frame by frame through its states (INTRO, IDLE, ACTION,
// FINAL, PAUSE): it measures the step's target areas, starts the tool
// routines, saves each finished step and moves on to the next one or to the
// win.
//
// Its member definitions fall into chapters, one file each:
// LevelMakeUp_StateMachine.cpp (life, per-frame evaluation, transitions),
// LevelMakeUp_Setup.cpp (level and step set-up, saving, resume),
// LevelMakeUp_Choices.cpp (item choice, main/sub groups, special step, DRAW
// and CURL completion), LevelMakeUp_ToolRoutines.cpp, LevelMakeUp_Sequences.cpp
// (intro, final, win), LevelMakeUp_Hints.cpp, LevelMakeUp_Sounds.cpp.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/EventDispatcher.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/content/Fields.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/Tween.h"
#include "level/MakeupStepData.h"
#include "level/MakeupStepType.h"
#include "level/SlotChange.h"

namespace mk {

class DragDrop;
class GameObject;
class MakeupStepInfo;
class ScratchLayer;
class SpriteRenderer;
class Transform;

class LevelMakeUp : public Component {
 public:
  // Authored.
  std::vector<MakeupStepData> stepDatas;  // play order; the special and main/sub rules move or remove entries
  std::vector<SlotChange> setupForSpecial;
  float zoomFinish = 0.8f;
  Ref<SkeletonAnimation> character;
  AnimationReferenceRef finishAnim;
  Ref<SpriteRenderer> fadeWin;
  bool hasSpecialStep = false;
  Ref<GameObject> parentTf;
  Ref<SkeletonAnimation> copySkeleton;
  Ref<GameObject> hintCircle;  // the hint marker's template; the level loader sets it
  // Whether an interstitial is due between two steps (time for an advert and
  // one ready); the level loader sets it from the advert facade. Empty: never.
  std::function<bool()> interstitialDue;

  // Run time.
  float currentProgess = 0;
  int32_t currentStep = 0;
  bool changeState = false;  // an intro or final sequence runs: the evaluation rests
  bool finishState = false;  // the step's work is done: the next IDLE frame moves to FINAL
  bool actionInScratch = false;
  GameState gameState = GameState::NONE;
  float totalChange = 0;
  float currentChange = 0;
  int32_t currentMultipleStep = 0;
  bool isContinueSpecialStep = false;
  bool isSetup = true;  // set-up and resume replay run: no evaluation, no saves, no step sounds
  std::vector<Ref<GameObject>> listHint;
  bool askSpecialOne = false;

  static void Describe(Fields<LevelMakeUp>& f);

  // State machine.
  void HandleState();
  // Requests a transition; a refused one is logged "[STATE] ERROR: FROM to TO".
  void SwitchState(GameState state);
  void HideSplashHandler(const EventParam& param);
  // The game controller's popup hook; a level does nothing with it.
  void SetPopup(bool isPopup);

  // Set-up and resume.
  Routine SetupLevel();
  Routine SetupStep();
  Routine SetupNormalStep();
  Routine SetupNextStep(bool skip);
  void SaveStep();
  Routine LoadSteps();
  Routine LoadStep();
  Routine ToolNormalSetup(Ref<MakeupStepInfo> info);

  // Choices, main/sub groups, the special step, DRAW and CURL completion.
  void ChooseItemHandler(const EventParam& param);
  void ConfirmItemHandler(const EventParam& param);
  void ConfirmMainItemHandler(const EventParam& param);
  void ContinueFinishHandler(const EventParam& param);
  void WinDrawHandler(const EventParam& param);
  void CurlSuccessHandler(const EventParam& param);
  void HandleMainSubStep();

  // Tool routines.
  Routine ToolNormal(Ref<DragDrop> tool, Ref<MakeupStepInfo> info, bool doNotWait);
  Routine ToolFacial(Ref<DragDrop> tool, Ref<MakeupStepInfo> info);
  Routine ToolPimplePoping(Ref<DragDrop> tool, Ref<MakeupStepInfo> info);
  Routine ToolLiceSpray(Ref<DragDrop> tool, Ref<MakeupStepInfo> info);
  Routine ToolMaggotTweezers(Ref<DragDrop> tool, Ref<MakeupStepInfo> info);
  Routine ToolLipSkin(Ref<DragDrop> tool, Ref<MakeupStepInfo> info);
  Routine ToolChangePosition(Ref<DragDrop> tool, Ref<MakeupStepInfo> info);
  Routine ToolHideTool(Ref<DragDrop> tool, Ref<MakeupStepInfo> info);
  Routine ToolLensTool(Ref<DragDrop> tool, Ref<MakeupStepInfo> info);
  Routine ToolRazor(Ref<DragDrop> tool, Ref<MakeupStepInfo> info);
  Routine ToolPowder(Ref<DragDrop> tool, Ref<MakeupStepInfo> info);
  Routine ToolCucumber(Ref<DragDrop> tool);
  Routine ToolFadeScene(Ref<DragDrop> tool);
  Routine ToolSkipAnim(Ref<DragDrop> tool, Ref<MakeupStepInfo> info);
  // Starts the routine a triggered DRAG target runs for the current step's kind.
  void StartDragRoutine(Ref<DragDrop> tool, Ref<MakeupStepInfo> info);

  // Sequences.
  Routine DisplayIntro(bool skip);
  Routine DisplayFinal(bool skip);
  Routine HandleWin();
  Routine Zoom(float ratio, Ref<GameObject> target);

  // Hints.
  void CreateHint(GameObject* go);
  void ShowHint();
  void HideHint(Transform* tf);

  // Step sounds.
  void HandleSound(GameState state, int type);

  // The current record, or null when currentStep is outside stepDatas.
  MakeupStepData* CurrentRecord();
  // The world point the current step works at: its origin, else its tool;
  // false when it has neither.
  bool WorkingPoint(const MakeupStepData& step, float& x, float& y);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

 private:
  // Every change of gameState goes through here, so the trace sees each one.
  void SetGameState(GameState state);
  void EvaluateIdle(MakeupStepData& step);
  void EvaluateDrag(MakeupStepData& step);
  void EvaluateScratch(MakeupStepData& step, bool restore);
  // The area's scratch layer; null (logged once) when it has none.
  ScratchLayer* ScratchOf(MakeupStepInfo& area, const char* where);
  // Logs `message` once per level run for `key`, so a broken area does not fill the log every frame.
  void WarnOnce(const std::string& key, const std::string& message);
  std::string Where() const;
  void LockTool(MakeupStepData& step, bool lock);
  void SetAreasActive(const std::vector<Ref<MakeupStepInfo>>& areas, bool onlyHideScratch, bool active);
  void ApplyCopyRule(MakeupStepData& step);
  void SetupCurl(MakeupStepData& step);
  void RemoveStepAt(int32_t index);
  // The choice group the current record belongs to: first index and size (0 when none).
  int32_t ChoiceGroupSize(int32_t first) const;
  void OfferChoice();
  void OfferSpecialStep();
  bool InterstitialDueBetweenSteps();
  void StopStepSounds();
  void TraceSave();
  // Tool routines' pieces.
  void HideToolLater(Ref<DragDrop> tool, float seconds);
  void ShowToolNow(DragDrop* tool);
  Routine MoveToolOnto(DragDrop* tool, GameObject* destination, float seconds);
  GameObject* FirstChildOfTarget(MakeupStepInfo* info, const char* routine);
  Routine ApplySpecialSetup();
  Routine FinalToolWait(const MakeupStepData& step);
  Routine ScratchSideRoutine(Ref<DragDrop> tool, Ref<MakeupStepInfo> info, bool doNotWait);
  void HideMrecIfShown();
  void FadeTo(float alpha);
  // The camera size zooms are relative to.
  float BaseOrtho();

  std::vector<EventConnection> handlers_;
  std::set<std::string> warned_;
  std::set<MakeupStep> resolvedMainSub_;  // main/sub kinds already cut down to one variant
  bool choiceOffered_ = false;  // SelectItem posted, no first ChooseItem yet
  // The delayed hide that follows the last fly-away, cancelled if its tool comes back first.
  RoutineHandle toolHideCall_;
  Ref<DragDrop> toolHideTarget_;
  std::vector<Tween> toolHides_;  // pending 0.5 s hides of the tool after an action
  bool mrecShown_ = false;        // the countdown's advert is up
  float baseOrtho_ = 0;           // the camera's size at the level's start, when no screen fit says otherwise
  bool curlPending_ = false;
  bool winStarted_ = false;       // the win sequence runs once per level      // a page turned before the CURL step was ready for it
};


}  // namespace mk
