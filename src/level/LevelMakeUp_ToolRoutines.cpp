// What the tool does when it acts on a target area, and the routines of the
// automatic steps. The kind-specific routines (moves onto the target, skin
// changes, hiding the tool, spawners, the tool's own animations and the
// advert beside the countdown) are the next chapter's; these bodies keep
// every step kind playable: they play the area's reaction, wait as the
// common routine does at its end and hand the state back to IDLE.
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "core/Util.h"
#include "level/LevelMakeUp.h"
#include "tools/DragDrop.h"
#include "tools/MakeupStepInfo.h"
#include "tools/TimerGamePlay.h"

namespace mk {

void LevelMakeUp::StartDragRoutine(Ref<DragDrop> tool, Ref<MakeupStepInfo> info) {
  // The routine table by step kind goes here with the tool routines' chapter.
  StartRoutine(ToolNormal(tool, info, false));
}

Routine LevelMakeUp::ToolNormal(Ref<DragDrop> tool, Ref<MakeupStepInfo> info, bool doNotWait) {
  (void)tool;
  (void)doNotWait;
  const MakeupStepData* step = CurrentRecord();
  if (!step) co_return;
  const MakeupStepType type = step->makeupStepType;
  const MakeupStep kind = step->makeupStep;
  if (MakeupStepInfo* area = info.Get()) {
    if (GameObject* target = area->target.Get()) HideHint(&target->transform());
    HandleSound(GameState::ACTION, area->soundType);
    for (const MakeupAnimation& m : area->makeupAnimation)
      if (m.skeleton && m.animation) Util::DisplaySkeletonAnim(*m.animation.ref, m.skeleton.Get(), false, 1, false);
  }
  if (type == MakeupStepType::ERASE || type == MakeupStepType::RESTORE) {
    const bool shortWait = kind == MakeupStep::RAZOR || kind == MakeupStep::SCISSOR;
    co_await WaitForSeconds(shortWait && gameState != GameState::INTRO ? 0.1 : 1.0);
  } else {
    co_await WaitForEndOfFrame{};
  }
  if (gameState != GameState::INTRO) SwitchState(GameState::IDLE);
}

Routine LevelMakeUp::ToolFacial(Ref<DragDrop> tool, Ref<MakeupStepInfo> info) {
  co_await StartRoutine(ToolNormal(tool, info, true));
}

Routine LevelMakeUp::ToolRazor(Ref<DragDrop> tool, Ref<MakeupStepInfo> info) {
  co_await StartRoutine(ToolNormal(tool, info, false));
  actionInScratch = false;
}

Routine LevelMakeUp::ToolPowder(Ref<DragDrop> tool, Ref<MakeupStepInfo> info) {
  co_await StartRoutine(ToolNormal(tool, info, true));
  actionInScratch = false;
}

Routine LevelMakeUp::ToolSkipAnim(Ref<DragDrop> tool, Ref<MakeupStepInfo> info) {
  (void)tool;
  (void)info;
  const MakeupStepData* step = CurrentRecord();
  if (!step) co_return;
  if (step->makeupStepType == MakeupStepType::ERASE || step->makeupStepType == MakeupStepType::RESTORE)
    co_await WaitForSeconds(1.0);
  else
    co_await WaitForEndOfFrame{};
  if (gameState != GameState::INTRO) SwitchState(GameState::IDLE);
}

Routine LevelMakeUp::ToolCucumber(Ref<DragDrop>) {
  HandleSound(GameState::ACTION, 0);
  SwitchState(GameState::ACTION);
  Ref<TimerGamePlay> timer = CurrentRecord() ? CurrentRecord()->timerGamePlay : Ref<TimerGamePlay>();
  if (TimerGamePlay* t = timer.Get()) {
    t->gameObject().SetActive(true);
    co_await StartRoutine(t->TimerStart());
    if (TimerGamePlay* still = timer.Get()) still->gameObject().SetActive(false);
  } else {
    WarnOnce("timer:" + std::to_string(currentStep), "[Level] " + Where() + ": no countdown (timerGamePlay); the step ends at once");
  }
  finishState = true;
  SwitchState(GameState::IDLE);
}

Routine LevelMakeUp::ToolFadeScene(Ref<DragDrop>) {
  SwitchState(GameState::ACTION);
  // The fade of fadeWin to black and back comes with the sequences' chapter; the timing is already its own.
  co_await WaitForSeconds(1.0);
  if (const MakeupStepData* step = CurrentRecord()) {
    for (const MakeupAnimation& m : step->finalAnimData)
      if (m.skeleton && m.animation) Util::DisplaySkeletonAnim(*m.animation.ref, m.skeleton.Get(), m.isLoop, 1, false);
    if (GameObject* group = step->afterFadeShowGroup.Get()) group->SetActive(true);
  }
  co_await WaitForSeconds(1.0);
  finishState = true;
  SwitchState(GameState::IDLE);
}

}  // namespace mk
