// Level set-up, step set-up, moving to the next step, saving each finished
// step and replaying a saved level up to its first unfinished step.
#include <algorithm>

#include "core/EventDispatcher.h"
#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/Transform.h"
#include "engine/book/PageCurlBook.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scratch/ScratchLayer.h"
#include "engine/skeleton/AnimationReference.h"
#include "engine/ui/Canvas.h"
#include "core/Util.h"
#include "level/LevelMakeUp.h"
#include "level/LevelServices.h"
#include "level/SelectItemInfo.h"
#include "tools/DragDrop.h"
#include "tools/PageCurlStep.h"
#include "tools/MakeupStepInfo.h"

namespace mk {

namespace {
// Waited twice in SetupLevel, before any area is touched and again before HideSplash goes out, so
// a level with steps takes at least 0.6 s to start.
constexpr double kSetupWait = 0.3;

// Falls back to the plain number, so a log or trace line still identifies a kind that has no name.
std::string KindName(MakeupStep k) {
  const char* n = MakeupStepName(k);
  return n ? n : std::to_string(static_cast<int32_t>(k));
}
}  // namespace

// With onlyHideScratch set, areas without the hideScratch flag keep whatever active state they
// have; empty references are passed over.
void LevelMakeUp::SetAreasActive(const std::vector<Ref<MakeupStepInfo>>& areas, bool onlyHideScratch, bool active) {
  for (const auto& ref : areas)
    if (MakeupStepInfo* area = ref.Get())
      if (!onlyHideScratch || area->hideScratch) area->gameObject().SetActive(active);
}

// Counts on isSetup being true from the outset: that keeps Update from evaluating a half-prepared
// step and SaveStep from writing during the replay. It is cleared below for an empty level,
// otherwise by LoadSteps.
Routine LevelMakeUp::SetupLevel() {
  co_await WaitForSeconds(kSetupWait);
  for (MakeupStepData& step : stepDatas) {
    // Taken before SetupStep can run, because ApplyCopyRule overwrites stepInfo and needs the
    // original list when it runs again.
    step.authoredStepInfo = step.stepInfo;
    if (DragDrop* tool = step.tool.Get()) {
      tool->isLock = true;
      tool->gameObject().SetActive(false);
    }
    for (const auto& ref : step.stepInfo) {
      MakeupStepInfo* area = ref.Get();
      if (!area) continue;
      // An area that is inactive in the file has not woken yet: find its point and layer now.
      area->Init();
      // Both flags must agree: the step allows hiding and the area asks for it. SetupStep
      // activates the area again when its step comes.
      if (step.isHideFirst && area->hideFirst) area->gameObject().SetActive(false);
      // The layers change only where the level rubs them, at the tool's working point.
      if (ScratchLayer* sc = area->sc.Get()) sc->SetInputEnabled(false);
    }
    // Hidden from the start; when such a step is replayed as an AUTO step, LoadStep shows the
    // group again.
    if (step.makeupStep == MakeupStep::FADE_SCENE)
      if (GameObject* group = step.afterFadeShowGroup.Get()) group->SetActive(false);
  }
  if (stepDatas.empty()) {
    // Nothing to play: rather the win than a level that never ends.
    log::Error("[Level] " + gameObject().name() + " has no steps; it goes straight to its win");
    // LoadSteps is not reached on this path, so the flag has to be cleared here.
    isSetup = false;
    co_await StartRoutine(HandleWin());
    co_return;
  }
  // SetupStep leaves gameState alone. Without a save LoadSteps puts the state to NONE, and the
  // HideSplash event posted at the end moves the first step to INTRO. With a save, LoadSteps sets
  // up the further steps itself.
  co_await StartRoutine(SetupStep());
  co_await StartRoutine(LoadSteps());
  co_await WaitForSeconds(kSetupWait);
  EventDispatcher::Instance()->PostEvent(EventID::HideSplash, true);
}

// Replaces the step's target areas with those of the step before, then gives them the settings of
// the step's own first area. The step passed in must be the current record, since the one before
// is found through currentStep. If steps 2 and 3 both copy, step 3 gets the areas step 2 took from
// step 1, because it reads the list already replaced.
void LevelMakeUp::ApplyCopyRule(MakeupStepData& step) {
  if (currentStep <= 0) {
    WarnOnce("copy:" + std::to_string(currentStep),
             "[Level] " + Where() + ": the first step has no step before it to copy; it keeps its own areas");
    return;
  }
  const MakeupStepData& before = stepDatas[static_cast<size_t>(currentStep - 1)];
  // The step's own areas as authored, so the rule gives the same list however often it runs.
  const std::vector<Ref<MakeupStepInfo>> own = step.authoredStepInfo ? *step.authoredStepInfo : step.stepInfo;
  MakeupStepInfo* first = own.empty() ? nullptr : own.front().Get();
  if (!first)
    WarnOnce("copyfirst:" + std::to_string(currentStep),
             "[Level] " + Where() + ": a copying step has no first target area of its own; the areas it takes over "
                                    "keep their animation, distance, ratio and layer mode");
  std::vector<Ref<MakeupStepInfo>> list = before.stepInfo;
  for (const auto& ref : list) {
    MakeupStepInfo* area = ref.Get();
    if (!area) continue;
    area->Init();
    // The references still point at the earlier step's areas, so these writes change the areas
    // themselves and are seen through both records.
    if (first) {
      // Only what both sides have is copied.
      if (!area->makeupAnimation.empty() && !first->makeupAnimation.empty())
        area->makeupAnimation.front().animation = first->makeupAnimation.front().animation;
      area->distance = first->distance;
      area->ratio = first->ratio;
      ScratchLayer* to = area->sc.Get();
      ScratchLayer* from = first->sc.Get();
      if (to && from) to->mode = from->mode;
    }
    // The area was finished by the step before; left set, it would count as done here at once.
    area->isFinish = false;
  }
  // CUSHION works on both lists, without doubles: areas A, B from the step before and its own B, C
  // give A, B, C.
  if (step.makeupStep == MakeupStep::CUSHION)
    for (const auto& ref : own)
      if (std::find(list.begin(), list.end(), ref) == list.end()) list.push_back(ref);
  step.stepInfo = std::move(list);
}

// The first target area supplies everything: its parent may carry the canvas, the area itself the
// book. Without a book the canvas or the parent is still shown.
void LevelMakeUp::SetupCurl(MakeupStepData& step) {
  MakeupStepInfo* first = step.stepInfo.empty() ? nullptr : step.stepInfo.front().Get();
  if (!first) {
    WarnOnce("curl:" + std::to_string(currentStep), "[Level] " + Where() + ": a CURL step has no first target area");
    return;
  }
  GameObject* parent = first->gameObject().parentObject();
  step.curlCanvas = parent ? parent->GetComponent<Canvas>() : nullptr;
  step.book = first->gameObject().GetComponent<PageCurlBook>();
  PageCurlBook* book = step.book.Get();
  if (!book) {
    WarnOnce("book:" + std::to_string(currentStep),
             "[Level] " + Where() + ": the first target area " + first->gameObject().Path() + " carries no page-curl book");
  } else {
    // The book itself knows nothing of the level: this gives it the peeling sound and CurlSuccess.
    if (!book->gameObject().GetComponent<PageCurlStep>()) book->gameObject().AddComponent<PageCurlStep>();
  }
  // Scaled at each set-up from the current camera size and screen size; without a main camera the
  // book keeps its scale.
  if (Camera* cam = Camera::main(); book && cam) {
    book->SetUniformScale(book->UniformScaleFor(cam->orthographicSize, glm::vec2(Screen::width(), Screen::height())));
  }
  // Matching the UI's main canvas scaler and camera is the screen registry's; until it exists the
  // canvas keeps its own.
  if (Canvas* canvas = step.curlCanvas.Get()) canvas->gameObject().SetActive(true);
  else if (parent) parent->SetActive(true);
}

// Prepares the current record but does not change gameState, so SetupLevel can call it and leave
// the start of the intro to HideSplash. The record pointer is used only before the wait at the
// end, as stepDatas may change while a routine is suspended.
Routine LevelMakeUp::SetupStep() {
  MakeupStepData* step = CurrentRecord();
  if (!step) {
    log::Error("[Level] " + Where() + ": no such step to set up");
    co_return;
  }
  // Has to come first: everything below works on the list of areas this leaves behind.
  if (step->makeupStepCopy != MakeupStep::NONE) ApplyCopyRule(*step);
  for (const auto& ref : step->stepInfo) {
    MakeupStepInfo* area = ref.Get();
    if (!area) continue;
    area->gameObject().SetActive(true);
    area->Init();
    area->isFinish = false;
  }
  switch (step->makeupStepType) {
    case MakeupStepType::ERASE:
    case MakeupStepType::RESTORE: {
      const bool restore = step->makeupStepType == MakeupStepType::RESTORE;
      for (const auto& ref : step->stepInfo) {
        if (!ref) continue;
        ScratchLayer* sc = ScratchOf(*ref, restore ? "RESTORE" : "ERASE");
        if (!sc) continue;
        // With its own input off, the layer changes only through the Rub calls in EvaluateScratch,
        // at the tool's working point.
        sc->SetInputEnabled(false);
        sc->SetMode(restore ? ScratchMode::Restore : ScratchMode::Erase);
        // ERASE starts with the surface fully shown, RESTORE with it fully erased.
        if (restore) sc->Fill();
        else sc->Clear();
      }
      break;
    }
    case MakeupStepType::CURL: SetupCurl(*step); break;
    default: break;
  }
  // Progress and an early page turn belong to the step before; a leftover total would look like a
  // change in the first evaluation and set off the action sound.
  totalChange = 0;
  curlPending_ = false;
  LockTool(*step, true);
  if (Trace::On())
    Trace::Line("step")
        .Int("index", currentStep)
        .Str("kind", KindName(step->makeupStep))
        .Str("stepType", MakeupStepTypeName(step->makeupStepType));
  co_await WaitForEndOfFrame{};
}

// INTRO is accepted only from NONE or FINAL, so the step before must have ended. changeState is
// cleared to let HandleState start the intro; during a replay isSetup holds Update back and
// LoadStep runs the intro itself.
Routine LevelMakeUp::SetupNormalStep() {
  co_await StartRoutine(SetupStep());
  changeState = false;
  SwitchState(GameState::INTRO);
}

// The loader's question when it set one, else the level's services.
bool LevelMakeUp::InterstitialDueBetweenSteps() {
  if (interstitialDue) return interstitialDue();
  return LevelServices::Get().IsInterstitialDueBetweenSteps();
}

// Counts the unbroken run of multipleStep records of one kind from first on. Kinds A, A, B, A, all
// multiple, give 2 from index 0; a first record that is not multiple, or an index out of range,
// gives 0.
int32_t LevelMakeUp::ChoiceGroupSize(int32_t first) const {
  if (first < 0 || first >= static_cast<int32_t>(stepDatas.size())) return 0;
  const MakeupStep kind = stepDatas[static_cast<size_t>(first)].makeupStep;
  int32_t n = 0;
  for (size_t i = static_cast<size_t>(first); i < stepDatas.size(); ++i) {
    if (stepDatas[i].makeupStep != kind || !stepDatas[i].multipleStep) break;
    ++n;
  }
  return n;
}

// Counts the records of this kind in the whole list, wherever they stand. Nothing is set up here:
// the level stays in its state until the choice is answered.
void LevelMakeUp::OfferChoice() {
  const MakeupStepData* step = CurrentRecord();
  if (!step) return;
  int32_t count = 0;
  for (const MakeupStepData& d : stepDatas) count += d.makeupStep == step->makeupStep ? 1 : 0;
  choiceOffered_ = true;
  EventDispatcher::Instance()->PostEvent(EventID::SelectItem, SelectItemInfo{step->makeupStep, count});
}

// Clears away the hideScratch areas of the step before and asks the player; like OfferChoice it
// sets up no step and leaves the state as it is.
void LevelMakeUp::OfferSpecialStep() {
  const MakeupStepData* step = CurrentRecord();
  if (!step) return;
  if (currentStep > 0) SetAreasActive(stepDatas[static_cast<size_t>(currentStep - 1)].stepInfo, true, false);
  EventDispatcher::Instance()->PostEvent(EventID::SelectMainItem, SelectItemInfo{step->makeupStep, 1});
}

// Moves to the following record and either sets it up or puts a question to the player. With skip
// set, the interstitial is not even asked about. The two seconds are a fixed wait, not tied to how
// the advert ends.
Routine LevelMakeUp::SetupNextStep(bool skip) {
  if (!skip && InterstitialDueBetweenSteps()) {
    EventDispatcher::Instance()->PostEvent(EventID::ShowInterBetweenStep);
    co_await WaitForSeconds(2);
  }
  ++currentStep;
  // A main/sub group cut down to its variant may leave another record, or none, in its place.
  for (;;) {
    // Fetched anew on each turn, because HandleMainSubStep may change stepDatas and leave an old
    // pointer dangling.
    MakeupStepData* step = CurrentRecord();
    if (!step) {
      log::Warn("[Level] " + Where() + ": no step left after the one just finished; the level is won");
      co_await StartRoutine(HandleWin());
      co_return;
    }
    // The loop ends on a record that is no main/sub step, on a special one without a choice, or on
    // a kind already resolved. For others, HandleMainSubStep must resolve the kind or change the
    // record, or the loop would not end.
    if (!step->mainSubStep || (step->specialStep && !step->multipleStep) ||
        resolvedMainSub_.count(step->makeupStep))
      break;
    HandleMainSubStep();
  }
  MakeupStepData& step = *CurrentRecord();
  // A record that is both multiple and special is offered as a choice, since this test comes
  // first.
  if (step.multipleStep) {
    OfferChoice();
  } else if (!step.specialStep) {
    co_await StartRoutine(SetupNormalStep());
  } else {
    OfferSpecialStep();
  }
}

void LevelMakeUp::TraceSave() {
  if (!Trace::On() || !DataManager::HasInstance()) return;
  auto stage = DataManager::Instance()->CurrentStage();
  if (!stage) return;
  std::string list = "[";
  if (stage->saveStep)
    for (const StageStepData& s : *stage->saveStep) {
      // Longer than the opening bracket means an entry is already there, so the list gets commas
      // between entries but none in front.
      if (list.size() > 1) list += ',';
      list += '[' + std::to_string(s.index) + ',';
      Trace::AppendString(list, KindName(s.step));
      list += ']';
    }
  list += ']';
  Trace::Line("save").Str("stage", stage->name.value_or("")).Raw("saveStep", list);
}

// Appends the current index and kind to the stage's saved list and writes it out. The isSetup test
// matters for the replay, which passes through FINAL as well and would otherwise append each step
// a second time.
void LevelMakeUp::SaveStep() {
  if (isSetup) return;
  const MakeupStepData* step = CurrentRecord();
  if (!step) return;
  if (!DataManager::HasInstance()) {
    log::Warn("[Level] " + Where() + ": no data manager; the finished step is not saved");
    return;
  }
  DataManager* data = DataManager::Instance();
  auto stage = data->CurrentStage();
  if (!stage) {
    log::Warn("[Level] " + Where() + ": no current stage; the finished step is not saved");
    return;
  }
  if (!stage->saveStep) stage->saveStep.emplace();
  stage->saveStep->push_back(StageStepData{currentStep, step->makeupStep});
  data->Save();
  TraceSave();
}

// Rebuilds the level from the saved list: puts a declined special step where it was, runs each
// fitting entry through LoadStep, then goes on to the step after the last one. The order matters,
// as saved indices refer to the list as it stood after such a move.
Routine LevelMakeUp::LoadSteps() {
  co_await WaitForEndOfFrame{};
  std::vector<StageStepData> saved;
  if (DataManager::HasInstance())
    if (auto stage = DataManager::Instance()->CurrentStage(); stage && stage->saveStep) saved = *stage->saveStep;
  auto startFresh = [this] {
    // NONE is a state from which HideSplashHandler can switch to INTRO, which starts the level.
    SetGameState(GameState::NONE);
    isSetup = false;
  };
  if (saved.empty()) {
    startFresh();
    co_return;
  }

  // A special step declined before the save sits at the end of the list again.
  int32_t special = -1;
  bool performed = false;
  for (size_t i = 0; i < stepDatas.size(); ++i) {
    if (!stepDatas[i].specialStep) continue;
    special = static_cast<int32_t>(i);
    for (const StageStepData& e : saved)
      if (e.index == special && e.step == stepDatas[i].makeupStep) {
        isContinueSpecialStep = true;
        performed = true;
      }
  }
  int32_t largest = 0;
  for (const StageStepData& e : saved) largest = std::max(largest, e.index);
  // Example: the special step is at 3 of six and the save reaches index 3 with another kind. The
  // special step was declined, so it moves to 5 and the old step 4 becomes 3, matching the save.
  // With a largest index of 2 it was not reached and stays.
  if (special >= 0 && largest >= special && !performed) {
    MakeupStepData moved = std::move(stepDatas[static_cast<size_t>(special)]);
    stepDatas.erase(stepDatas.begin() + special);
    stepDatas.push_back(std::move(moved));
  }

  const std::string name = gameObject().name();
  bool adopted = false;
  for (size_t k = 0; k < saved.size(); ++k) {
    const StageStepData e = saved[k];
    const std::string entry = "[Level] " + name + ": saved step " + std::to_string(k) + " (" + std::to_string(e.index) +
                              ", " + KindName(e.step) + ")";
    if (e.index < 0 || e.index >= static_cast<int32_t>(stepDatas.size())) {
      // The level changed since the save, or the save is not this level's: leave the file as it is.
      log::Warn(entry + " is outside the level's " + std::to_string(stepDatas.size()) + " steps; skipped");
      continue;
    }
    currentStep = e.index;
    adopted = true;
    if (e.step != stepDatas[static_cast<size_t>(currentStep)].makeupStep) {
      log::Warn(entry + " does not match the level's step there (" +
                KindName(stepDatas[static_cast<size_t>(currentStep)].makeupStep) + "); skipped");
      continue;
    }
    // Cutting the group down can shorten the list and move currentStep, so the index is set again
    // from the entry and checked once more.
    if (stepDatas[static_cast<size_t>(currentStep)].mainSubStep) {
      HandleMainSubStep();
      currentStep = e.index;
      if (!CurrentRecord()) {
        log::Warn(entry + " lies past the level's end once its main/sub group is cut down; skipped");
        currentStep = static_cast<int32_t>(stepDatas.size()) - 1;
        continue;
      }
    }
    co_await StartRoutine(LoadStep());
    // The last entry's areas stay visible here, as do those of step 0; only the hideScratch areas
    // of the steps between are put away.
    if (currentStep > 0 && k + 1 < saved.size())
      if (MakeupStepData* step = CurrentRecord()) SetAreasActive(step->stepInfo, true, false);
    co_await WaitForEndOfFrame{};
  }
  if (!adopted || !CurrentRecord()) {
    // Nothing of the save fits this level: play it from the start.
    startFresh();
    co_return;
  }

  if (MakeupStepData* step = CurrentRecord(); step->multipleStep) {
    if (currentStep > 0) SetAreasActive(step->stepInfo, true, false);
    // Go on after the whole choice group, not after the item that was chosen.
    const MakeupStep kind = step->makeupStep;
    // Searches from the end for the last record of the kind. With currentStep 2 and the same kind
    // at 2, 3 and 4 it lands on 4, so play continues at 5. The current record itself matches, so a
    // result is certain.
    for (size_t i = stepDatas.size(); i-- > static_cast<size_t>(currentStep);)
      if (stepDatas[i].makeupStep == kind) {
        currentStep = static_cast<int32_t>(i);
        break;
      }
  }
  // Set directly, since SwitchState would refuse FINAL from a state other than IDLE. The
  // changeState flag then stops HandleState from running this FINAL again once isSetup is cleared;
  // SetupNormalStep releases it for the next step.
  SetGameState(GameState::FINAL);
  changeState = true;
  if (currentStep + 1 < static_cast<int32_t>(stepDatas.size())) co_await StartRoutine(SetupNextStep(false));
  else co_await StartRoutine(HandleWin());
  isSetup = false;
}

// Takes one saved step through INTRO, IDLE and FINAL in a row, so SwitchState accepts each move
// and the next step can start from FINAL. The display routines are awaited directly, as Update
// does not drive the states meanwhile.
Routine LevelMakeUp::LoadStep() {
  co_await StartRoutine(SetupNormalStep());
  SwitchState(GameState::INTRO);
  co_await StartRoutine(DisplayIntro(true));
  SwitchState(GameState::IDLE);
  const MakeupStepData* step = CurrentRecord();
  // A copy, because the loop below suspends between areas and must not depend on the record
  // staying where it is.
  const std::vector<Ref<MakeupStepInfo>> areas = step ? step->stepInfo : std::vector<Ref<MakeupStepInfo>>{};
  for (const auto& area : areas) co_await StartRoutine(ToolNormalSetup(area));
  if (MakeupStepData* s = CurrentRecord(); s && s->makeupStepType == MakeupStepType::AUTO)
    if (GameObject* group = s->afterFadeShowGroup.Get()) group->SetActive(true);
  // The save this asks for does nothing while the replay runs.
  SwitchState(GameState::FINAL);
  co_await StartRoutine(DisplayFinal(true));
}

// Puts one area straight into its finished look, without the tool having worked on it.
Routine LevelMakeUp::ToolNormalSetup(Ref<MakeupStepInfo> info) {
  MakeupStepData* step = CurrentRecord();
  MakeupStepInfo* area = info.Get();
  if (!step || !area) co_return;
  // Replayed means done: later rules that ask whether an area is finished get the truth.
  area->isFinish = true;
  if (ScratchLayer* sc = area->sc.Get()) {
    // The opposite of the start SetupStep gives: an ERASE surface ends fully erased, a RESTORE
    // surface fully shown.
    if (step->makeupStepType == MakeupStepType::ERASE) sc->Fill();
    else if (step->makeupStepType == MakeupStepType::RESTORE) sc->Clear();
  }
  for (size_t i = 0; i < area->makeupAnimation.size(); ++i) {
    const MakeupAnimation& m = area->makeupAnimation[i];
    if (!m.skeleton || !m.animation) {
      WarnOnce("anim:" + area->gameObject().Path() + ":" + std::to_string(i),
               "[Level] " + Where() + ": " + area->gameObject().Path() + " makeupAnimation[" + std::to_string(i) +
                   "] has no skeleton or animation; skipped");
      continue;
    }
    Util::DisplaySkeletonAnim(*m.animation.ref, m.skeleton.Get(), false, 1, true);
  }
  const bool lastStep = currentStep == static_cast<int32_t>(stepDatas.size()) - 1;
  // Only a special step standing last gets the slot changes, and they come after the area's
  // animations have been set.
  if (lastStep && hasSpecialStep && step->specialStep) {
    co_await WaitForSeconds(0.05);
    ApplySlotChanges(character.Get(), setupForSpecial, gameObject().name() + " setupForSpecial");
  }
}

}  // namespace mk
