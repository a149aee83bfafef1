// Item choice, main/sub groups, the special step, and the events that end
// DRAW and CURL steps.
#include <any>

#include "core/EventDispatcher.h"
#include "core/TimerManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "level/LevelMakeUp.h"
#include "tools/MakeupStepInfo.h"

namespace mk {

namespace {
constexpr float kConfirmAgainDelay = 1.5f;
}  // namespace

void LevelMakeUp::RemoveStepAt(int32_t index) {
  if (index < 0 || index >= static_cast<int32_t>(stepDatas.size())) return;
  stepDatas.erase(stepDatas.begin() + index);
}

void LevelMakeUp::ChooseItemHandler(const EventParam& param) {
  const int* choice = std::any_cast<int>(&param);
  if (!choice) return;
  const int k = *choice;
  const bool first = currentMultipleStep == 0;
  // A pick counts while a choice is offered, or once the chosen item has been
  // played and waits for confirmation; any other time it would replace the
  // step being played.
  if (first ? !choiceOffered_ : gameState != GameState::PAUSE) {
    log::Warn("[Level] " + Where() + ": ChooseItem " + std::to_string(k) + " ignored, no item choice is open (state " +
              GameStateName(gameState) + ")");
    return;
  }
  const int32_t group = first ? currentStep : currentMultipleStep;
  const int32_t size = ChoiceGroupSize(group);
  if (k < 0 || k >= size) {
    log::Warn("[Level] " + Where() + ": ChooseItem " + std::to_string(k) + " ignored, the choice has " +
              std::to_string(size) + " item(s)");
    return;
  }
  if (first) {
    choiceOffered_ = false;
    currentMultipleStep = currentStep;
    currentStep += k;
    StartRoutine(SetupNormalStep());
    return;
  }
  if (currentStep > 0)
    if (MakeupStepData* shown = CurrentRecord()) SetAreasActive(shown->stepInfo, true, false);
  currentStep = group + k;
  // The character shows that item's finished look without playing it again.
  ApplySlotChanges(character.Get(), CurrentRecord()->changeSlot, Where() + " changeSlot");
  Ref<LevelMakeUp> self(this);
  TimerManager::DelayCall(this, kConfirmAgainDelay, [self] {
    if (self) EventDispatcher::Instance()->PostEvent(EventID::RequestConfirmItem);
  });
}

void LevelMakeUp::ConfirmItemHandler(const EventParam&) {
  // Only a chosen item that has been played can be confirmed: anything else
  // would save a step nobody played.
  if (gameState != GameState::PAUSE || currentMultipleStep == 0) {
    log::Warn("[Level] " + Where() + ": ConfirmItem ignored, no chosen item waits for confirmation (state " +
              GameStateName(gameState) + ")");
    return;
  }
  SetGameState(GameState::FINAL);
  SaveStep();
  currentMultipleStep = 0;
  const MakeupStep kind = CurrentRecord()->makeupStep;
  int32_t next = -1;
  for (int32_t i = currentStep + 1; i < static_cast<int32_t>(stepDatas.size()); ++i)
    if (stepDatas[static_cast<size_t>(i)].makeupStep != kind) {
      next = i;
      break;
    }
  if (next < 0) {
    StartRoutine(HandleWin());
    return;
  }
  currentStep = next - 1;
  StartRoutine(SetupNextStep(false));
}

void LevelMakeUp::ConfirmMainItemHandler(const EventParam& param) {
  const bool* accept = std::any_cast<bool>(&param);
  if (!accept) return;
  const MakeupStepData* step = CurrentRecord();
  // The answer belongs to a special step that is waiting for it.
  if (!step || !step->specialStep || gameState != GameState::FINAL) {
    log::Warn("[Level] " + Where() + ": ConfirmMainItem ignored, no special step is asked for (state " +
              GameStateName(gameState) + ")");
    return;
  }
  if (*accept) {
    isContinueSpecialStep = true;
    StartRoutine(SetupNormalStep());
    return;
  }
  if (currentStep == static_cast<int32_t>(stepDatas.size()) - 1) {
    StartRoutine(HandleWin());
    return;
  }
  MakeupStepData moved = std::move(stepDatas[static_cast<size_t>(currentStep)]);
  RemoveStepAt(currentStep);
  stepDatas.push_back(std::move(moved));
  isContinueSpecialStep = false;
  MakeupStepData* next = CurrentRecord();
  if (next->multipleStep) {
    if (next->mainSubStep) HandleMainSubStep();
    if (!CurrentRecord()) {
      StartRoutine(HandleWin());
      return;
    }
    OfferChoice();
  } else {
    // A main/sub group right after the skipped step is cut down to its second half before it is played,
    // as on every other way into a group: played first, the other half would be played as well and its
    // index saved twice.
    if (next->mainSubStep) HandleMainSubStep();
    if (!CurrentRecord()) {
      StartRoutine(HandleWin());
      return;
    }
    StartRoutine(SetupNormalStep());
  }
}

void LevelMakeUp::ContinueFinishHandler(const EventParam& param) {
  const bool* perform = std::any_cast<bool>(&param);
  if (!perform) return;
  if (!askSpecialOne) {
    log::Warn("[Level] " + Where() + ": ContinueFinish ignored, the level did not ask about its special step");
    return;
  }
  if (*perform) EventDispatcher::Instance()->PostEvent(EventID::ConfirmMainItem, true);
  else StartRoutine(HandleWin());
}

void LevelMakeUp::HandleMainSubStep() {
  const MakeupStepData* step = CurrentRecord();
  if (!step) return;
  const MakeupStep kind = step->makeupStep;
  // A group is cut down once; handling it again would cut its kept variant.
  if (!resolvedMainSub_.insert(kind).second) return;
  int32_t count = 0, first = -1;
  for (size_t i = 0; i < stepDatas.size(); ++i)
    if (stepDatas[i].makeupStep == kind) {
      if (first < 0) first = static_cast<int32_t>(i);
      ++count;
    }
  if (first != 0) currentStep = first;
  const int32_t half = count / 2;
  int32_t from = 0, to = -1;  // inclusive range of records to remove
  if (isContinueSpecialStep) {
    from = currentStep + half;
    to = currentStep + count - 1;
  } else if (count >= 2) {
    from = currentStep;
    to = currentStep + half - 1;
  }
  for (int32_t i = to; i >= from; --i)
    if (i >= 0 && i < static_cast<int32_t>(stepDatas.size()) && stepDatas[static_cast<size_t>(i)].makeupStep == kind)
      RemoveStepAt(i);
}

void LevelMakeUp::WinDrawHandler(const EventParam&) {
  MakeupStepData* step = CurrentRecord();
  if (gameState != GameState::IDLE || !step || step->makeupStepType != MakeupStepType::DRAW) return;
  const bool silent = step->makeupStep == MakeupStep::WOUND_DRESSINGS &&
                      currentStep >= static_cast<int32_t>(stepDatas.size()) - 1;
  const std::vector<Ref<MakeupStepInfo>> areas = step->stepInfo;
  const Ref<DragDrop> tool = step->tool;
  for (const auto& ref : areas) {
    MakeupStepInfo* area = ref.Get();
    if (!area) continue;
    area->isFinish = true;
    area->gameObject().SetActive(false);
    SwitchState(GameState::ACTION);
    if (silent) StartRoutine(ToolSkipAnim(tool, ref));
    else StartRoutine(ToolNormal(tool, ref, false));
  }
}

void LevelMakeUp::CurlSuccessHandler(const EventParam&) {
  const MakeupStepData* step = CurrentRecord();
  if (!step || step->makeupStepType != MakeupStepType::CURL) return;
  // A page turned while the step's intro still runs is kept for its first IDLE frame, not lost.
  if ((gameState == GameState::INTRO || gameState == GameState::NONE) && !isSetup) {
    curlPending_ = true;
    return;
  }
  SwitchState(GameState::FINAL);
}

}  // namespace mk
