// The intro of each step, its final look and the win. These bodies do what
// the rest of the level relies on: the intro brings the tool in and hands the
// step to the player, the final sequence sends the tool away, applies the
// finished look (animations, slot swaps, tints, shown and hidden objects) and
// moves on. The camera zoom, the hint markers, the tool's own animations, the
// kind-specific waits and the win's fade and jingle come with the next chapter.
#include <algorithm>

#include "core/EventDispatcher.h"
#include "core/TimerManager.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/skeleton/AnimationReference.h"
#include "level/LevelMakeUp.h"
#include "tools/DragDrop.h"
#include "tools/MakeupStepInfo.h"

namespace mk {

namespace {
// Plays every entry with its own loop flag; the longest length, for the caller's wait.
float PlayAll(const std::vector<MakeupAnimation>& list, bool skip) {
  float longest = 0;
  for (const MakeupAnimation& m : list) {
    if (!m.skeleton || !m.animation) continue;
    Util::DisplaySkeletonAnim(*m.animation.ref, m.skeleton.Get(), m.isLoop, 1, skip);
    longest = std::max(longest, m.animation.ref->Duration());
  }
  return longest;
}
}  // namespace

Routine LevelMakeUp::Zoom(float ratio, Ref<GameObject> target) {
  // The size is the base size over the ratio: one at or below 0 would divide by it or turn the view over.
  if (!(ratio > 0)) {
    log::Warn("[Level] " + Where() + ": zoom ratio " + std::to_string(ratio) + " is not above 0; 1 is used");
    ratio = 1;
  }
  // Moving the camera to the goal size and position comes with the sequences' chapter.
  (void)target;
  co_return;
}

Routine LevelMakeUp::DisplayIntro(bool skip) {
  const int32_t index = currentStep;
  MakeupStepData* step = CurrentRecord();
  if (!step) co_return;
  if (!skip) co_await StartRoutine(Zoom(step->zoomIn, step->zoomInPos));
  step = CurrentRecord();
  if (!step || currentStep != index) co_return;
  ApplySlotChanges(character.Get(), step->changeSlotBefore, Where() + " changeSlotBefore");
  if (!step->introAnimData.empty()) {
    const float length = PlayAll(step->introAnimData, skip);
    if (!step->passTimeIntro && !skip) co_await WaitForSeconds(length);
  }
  step = CurrentRecord();
  if (!step) co_return;
  if (currentStep > 0) SetAreasActive(stepDatas[static_cast<size_t>(currentStep - 1)].stepInfo, true, false);
  const Ref<DragDrop> tool = step->tool;
  float arrival = 0;
  if (DragDrop* t = tool.Get()) {
    if (!skip) {
      // The last step's fly-away may still be about to hide this same tool.
      if (toolHideTarget_ == tool) TimerManager::StopDelayCall(toolHideCall_);
      t->gameObject().SetActive(true);
    }
    arrival = t->DisplayToolFall(skip);
  }
  co_await WaitForSeconds(arrival);
  if (gameState == GameState::INTRO) {
    if (DragDrop* t = tool.Get()) t->isLock = false;
    SwitchState(GameState::IDLE);
    changeState = false;
  }
}

Routine LevelMakeUp::DisplayFinal(bool skip) {
  const int32_t index = currentStep;
  MakeupStepData* step = CurrentRecord();
  if (!step) co_return;
  if (DragDrop* t = step->tool.Get()) {
    const float away = t->DisplayToolFlyAway(skip);
    Ref<DragDrop> tool = step->tool;
    toolHideTarget_ = tool;
    toolHideCall_ = TimerManager::DelayCall(t, away, [tool] {
      if (DragDrop* d = tool.Get()) d->gameObject().SetActive(false);
    });
  }
  if (!step->finalAnimData.empty()) {
    const float length = PlayAll(step->finalAnimData, skip);
    if (!step->passTimeFinal && !skip) co_await WaitForSeconds(length);
  }
  step = CurrentRecord();
  if (!step || currentStep != index) co_return;
  ApplySlotChanges(character.Get(), step->changeSlot, Where() + " changeSlot");
  ApplySlotColors(character.Get(), step->colorSlot, Where() + " colorSlot");
  if (step->hideFinalObject)
    for (const auto& o : *step->hideFinalObject)
      if (o) o->SetActive(false);
  if (step->showFinalObject)
    for (const auto& o : *step->showFinalObject)
      if (o) o->SetActive(true);
  if (skip) co_return;
  if (!step->multipleStep) {
    if (currentStep + 1 < static_cast<int32_t>(stepDatas.size())) co_await StartRoutine(SetupNextStep(false));
    else co_await StartRoutine(HandleWin());
    co_return;
  }
  // A chosen item waits for the player to confirm it or pick another.
  SetGameState(GameState::PAUSE);
  SetAreasActive(step->stepInfo, false, false);
  EventDispatcher::Instance()->PostEvent(EventID::RequestConfirmItem);
}

Routine LevelMakeUp::HandleWin() {
  co_await StartRoutine(Zoom(zoomFinish, nullptr));
  auto& bus = *EventDispatcher::Instance();
  bus.PostEvent(EventID::ChangeBGWin);
  if (character && finishAnim) Util::DisplaySkeletonAnim(*finishAnim.ref, character.Get(), true, 1, false);
  bus.PostEvent(EventID::WinLevel);
}

}  // namespace mk
