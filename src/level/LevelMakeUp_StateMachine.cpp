// The level's life, the per-frame evaluation of the current step and the
// transition rule between states.
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scratch/ScratchLayer.h"
#include "engine/skeleton/SkeletonFields.h"
#include "level/LevelMakeUp.h"
#include "level/detail/LevelEnumNames.h"
#include "tools/DragDrop.h"
#include "tools/MakeupStepInfo.h"

namespace mk {

namespace {
// Kinds whose DRAG step is done once 70 % of its targets are.
bool IsFacialKind(MakeupStep k) {
  return k == MakeupStep::FACIAL_FOAM_SPRAY || k == MakeupStep::FACIAL_SHOWER || k == MakeupStep::SHAMPPOO ||
         k == MakeupStep::COMB || k == MakeupStep::BRUSH_TEETH || k == MakeupStep::WATER_TOOTHPICK;
}
// ERASE kinds whose tool runs a side routine while the surface changes.
bool IsRazorKind(MakeupStep k) {
  return k == MakeupStep::RAZOR || k == MakeupStep::SCISSOR || k == MakeupStep::PEEL_SKIN ||
         k == MakeupStep::NAIL_FILE || k == MakeupStep::POWDER;
}
// Average progress must differ from the last checkpoint by more than this to count as rubbing.
constexpr float kChangeEpsilon = 0.0005f;
constexpr float kRestoreCheckpoint = 0.1f;
// With 10 targets the seventh completes the step, with 4 the third (0.75). As a float, 0.7 lies
// slightly below the exact value, so 7 of 10 passes the comparison in double.
constexpr float kFacialShare = 0.7f;
}  // namespace

// Publishes members under string names. Run-time bookkeeping such as handlers_, warned_ and
// curlPending_ is left out.
void LevelMakeUp::Describe(Fields<LevelMakeUp>& f) {
  using L = LevelMakeUp;
  f.Field("stepDatas", &L::stepDatas)
      .Field("setupForSpecial", &L::setupForSpecial)
      .Field("zoomFinish", &L::zoomFinish)
      .Field("character", &L::character)
      .Field("finishAnim", &L::finishAnim)
      .Field("fadeWin", &L::fadeWin)
      .Field("hasSpecialStep", &L::hasSpecialStep)
      .Field("parentTf", &L::parentTf)
      .Field("copySkeleton", &L::copySkeleton)
      .Field("hintCircle", &L::hintCircle)
      .Field("currentProgess", &L::currentProgess)
      .Field("currentStep", &L::currentStep)
      .Field("changeState", &L::changeState)
      .Field("finishState", &L::finishState)
      .Field("actionInScratch", &L::actionInScratch)
      .Field("gameState", &L::gameState)
      .Field("totalChange", &L::totalChange)
      .Field("currentChange", &L::currentChange)
      .Field("currentMultipleStep", &L::currentMultipleStep)
      .Field("isContinueSpecialStep", &L::isContinueSpecialStep)
      .Field("isSetup", &L::isSetup)
      .Field("listHint", &L::listHint)
      .Field("askSpecialOne", &L::askSpecialOne);
}

// Each connection is kept in handlers_, which OnDisable empties, so enabling the level again does
// not register a handler twice.
void LevelMakeUp::OnEnable() {
  auto& bus = *EventDispatcher::Instance();
  const std::pair<EventID, void (LevelMakeUp::*)(const EventParam&)> handlers[] = {
      {EventID::HideSplash, &LevelMakeUp::HideSplashHandler},
      {EventID::WinDraw, &LevelMakeUp::WinDrawHandler},
      {EventID::ChooseItem, &LevelMakeUp::ChooseItemHandler},
      {EventID::ConfirmItem, &LevelMakeUp::ConfirmItemHandler},
      {EventID::ConfirmMainItem, &LevelMakeUp::ConfirmMainItemHandler},
      {EventID::CurlSuccess, &LevelMakeUp::CurlSuccessHandler},
      {EventID::ContinueFinish, &LevelMakeUp::ContinueFinishHandler},
  };
  for (auto& [id, handler] : handlers)
    handlers_.push_back(bus.RegisterListener(id, EventCallback::Of(this, handler), EventType::Normal));
}

// The connections take themselves off the bus, also when it is already gone.
// A level left during its countdown takes the countdown's advert with it.
void LevelMakeUp::OnDisable() {
  handlers_.clear();
  HideMrecIfShown();
}

void LevelMakeUp::OnDestroy() { HideMrecIfShown(); }

// The camera size is noted before SetupLevel starts. Without a main camera baseOrtho_ keeps its
// earlier value.
void LevelMakeUp::Start() {
  listHint.clear();
  if (Camera* cam = Camera::main()) baseOrtho_ = cam->orthographicSize;
  StartRoutine(SetupLevel());
  StopStepSounds();
}

// Nothing is evaluated during set-up or replay, when LoadStep drives the states itself, nor while
// currentStep lies outside the list.
void LevelMakeUp::Update() {
  if (currentStep >= 0 && currentStep < static_cast<int32_t>(stepDatas.size()) && !isSetup) HandleState();
}

// The pointer leads into stepDatas and goes stale when records are erased or moved. Fetch it again
// after a wait or after HandleMainSubStep; null means no such step.
MakeupStepData* LevelMakeUp::CurrentRecord() {
  if (currentStep < 0 || currentStep >= static_cast<int32_t>(stepDatas.size())) return nullptr;
  return &stepDatas[static_cast<size_t>(currentStep)];
}

// Works for an index outside the list too, giving just the number, so it can be used in messages
// about a step that does not exist.
std::string LevelMakeUp::Where() const {
  std::string w = gameObject().name() + " step " + std::to_string(currentStep);
  if (currentStep >= 0 && currentStep < static_cast<int32_t>(stepDatas.size())) {
    const char* kind = MakeupStepName(stepDatas[static_cast<size_t>(currentStep)].makeupStep);
    w += std::string(" (") + (kind ? kind : "?") + ")";
  }
  return w;
}

// The key, not the text, decides what counts as a repeat. Keys carry a step index or an object
// path, which lets the evaluators warn from code that runs every frame without flooding the log.
void LevelMakeUp::WarnOnce(const std::string& key, const std::string& message) {
  if (warned_.insert(key).second) log::Warn(message);
}

// The origin wins over the tool when both exist. On false, x and y are left untouched, so callers
// start them at 0.
bool LevelMakeUp::WorkingPoint(const MakeupStepData& step, float& x, float& y) {
  Transform* t = nullptr;
  if (GameObject* o = step.origin.Get()) t = &o->transform();
  else if (DragDrop* d = step.tool.Get()) t = &d->transform();
  if (!t) return false;
  glm::vec3 p = t->position();
  x = p.x;
  y = p.y;
  return true;
}

// On null the caller has to carry out what the warning says: EvaluateScratch marks the area
// finished, SetupStep just passes over it.
ScratchLayer* LevelMakeUp::ScratchOf(MakeupStepInfo& area, const char* where) {
  if (ScratchLayer* sc = area.sc.Get()) return sc;
  WarnOnce("sc:" + std::to_string(currentStep) + ":" + area.gameObject().Path(),
           "[Level] " + Where() + ": target area " + area.gameObject().Path() + " has no scratch layer (" + where +
               "); it counts as finished");
  return nullptr;
}

// changeState makes INTRO and FINAL start their routine once, while IDLE is evaluated every frame.
// NONE, ACTION and PAUSE wait for something else to switch the state.
void LevelMakeUp::HandleState() {
  if (changeState) return;
  MakeupStepData* step = CurrentRecord();
  if (!step) return;
  switch (gameState) {
    case GameState::FINAL:
      actionInScratch = false;
      HandleSound(GameState::FINAL, 0);
      // Set before the routine starts, so that a routine which moves on at once and clears the
      // flag is not overruled afterwards. The same order holds for INTRO.
      changeState = true;
      StartRoutine(DisplayFinal(false));
      break;
    case GameState::INTRO:
      changeState = true;
      finishState = false;
      StartRoutine(DisplayIntro(false));
      break;
    case GameState::IDLE: EvaluateIdle(*step); break;
    default: break;  // NONE, ACTION, PAUSE
  }
}

// Finishing takes two evaluations: one sets finishState, the next in IDLE switches to FINAL. A
// drag that completes the step while its routine holds ACTION therefore ends only after the state
// is back in IDLE.
void LevelMakeUp::EvaluateIdle(MakeupStepData& step) {
  if (finishState) {
    // This switch also saves the step, unless it belongs to a choice.
    SwitchState(GameState::FINAL);
    LockTool(step, true);
    // The tool's first child is the part that goes once the step is done.
    if (DragDrop* tool = step.tool.Get()) {
      if (tool->transform().childCount() > 0)
        tool->transform().GetChild(0)->gameObject().SetActive(false);
      else
        WarnOnce("toolchild:" + std::to_string(currentStep),
                 "[Level] " + Where() + ": tool " + tool->gameObject().Path() + " has no child to hide");
    }
    return;
  }

  switch (step.makeupStepType) {
    case MakeupStepType::DRAG: EvaluateDrag(step); break;
    case MakeupStepType::ERASE: EvaluateScratch(step, false); break;
    case MakeupStepType::RESTORE: EvaluateScratch(step, true); break;
    case MakeupStepType::AUTO:
      // Both routines leave IDLE in their first segment, so each starts once.
      if (step.makeupStep == MakeupStep::FADE_SCENE) StartRoutine(ToolFadeScene(step.tool));
      else if (step.makeupStep == MakeupStep::CUCUMBER) StartRoutine(ToolCucumber(step.tool));
      else
        WarnOnce("auto:" + std::to_string(currentStep),
                 "[Level] " + Where() + ": an AUTO step of this kind never finishes by itself");
      break;
    case MakeupStepType::DRAW: {
      // Empty references count as done, so a step with no areas at all finishes in its first
      // evaluation.
      bool allDone = true;
      for (auto& area : step.stepInfo) allDone = allDone && (!area || area->isFinish);
      if (allDone) finishState = true;
      break;
    }
    case MakeupStepType::CURL:
      // Ends through CurlSuccess; a turn that came before the step was ready counts now.
      if (curlPending_) {
        curlPending_ = false;
        SwitchState(GameState::FINAL);
      }
      break;
  }
}

// Starts at most one target's routine per evaluation. The switch to ACTION then stops further
// evaluation until the state returns to IDLE, so overlapping targets are worked one after another.
void LevelMakeUp::EvaluateDrag(MakeupStepData& step) {
  HandleSound(GameState::IDLE, 0);
  float px = 0, py = 0;
  const bool hasPoint = WorkingPoint(step, px, py);
  if (!hasPoint)
    WarnOnce("origin:" + std::to_string(currentStep),
             "[Level] " + Where() + ": the step has neither an origin nor a tool; its targets count as reached");
  bool triggered = false, allDone = true;
  // Copied: a routine started below may change the list (it never does today, but the loop must not care).
  const std::vector<Ref<MakeupStepInfo>> areas = step.stepInfo;
  for (const auto& ref : areas) {
    MakeupStepInfo* area = ref.Get();
    if (!area) continue;
    if (!triggered && !area->isFinish) {
      bool reached = !hasPoint;
      if (GameObject* target = area->target.Get()) {
        if (hasPoint) {
          glm::vec3 t = target->transform().position();
          // Measured in the plane, ignoring z. Tool at (1, 1), target at (1.3, 1.3) and distance
          // 0.5: the gap is about 0.42, so it is reached.
          reached = std::hypot(t.x - px, t.y - py) <= area->distance;
        }
      } else {
        WarnOnce("target:" + area->gameObject().Path(), "[Level] " + Where() + ": target area " +
                                                            area->gameObject().Path() +
                                                            " has no target point; it counts as reached");
        reached = true;
      }
      if (reached) {
        // Marked before the routine runs, or the same target would trigger again on return to
        // IDLE. ACTION is entered first as well, since a switch back to IDLE is accepted only from
        // INTRO or ACTION.
        area->isFinish = true;
        SwitchState(GameState::ACTION);
        StartDragRoutine(step.tool, ref);
        triggered = true;
      }
    }
    allDone = allDone && area->isFinish;
  }
  // The routine just started may have moved on to another record; only this step's rule applies.
  if (CurrentRecord() != &step) return;
  // The test for an empty list also guards the division below.
  if (IsFacialKind(step.makeupStep) && !areas.empty()) {
    int finished = 0;
    for (const auto& ref : areas) finished += (!ref || ref->isFinish) ? 1 : 0;
    if (static_cast<double>(finished) / static_cast<double>(areas.size()) >= kFacialShare) {
      // The remaining targets are finished together, each with its own ToolFacial routine; marking
      // them keeps them from being triggered singly later.
      for (const auto& ref : areas) {
        if (!ref || ref->isFinish) continue;
        ref->isFinish = true;
        StartRoutine(ToolFacial(step.tool, ref));
      }
      finishState = true;
      return;
    }
  }
  if (allDone) finishState = true;
}

// Rubs the layers at the working point, averages their progress into currentChange and compares it
// with the checkpoint totalChange to decide on sounds and side routines. Progress is the erased
// share for ERASE and the remaining share for RESTORE.
void LevelMakeUp::EvaluateScratch(MakeupStepData& step, bool restore) {
  HandleSound(GameState::IDLE, 0);
  currentChange = 0;
  bool allDone = true;
  float px = 0, py = 0;
  const bool hasPoint = WorkingPoint(step, px, py);
  if (!hasPoint)
    WarnOnce("origin:" + std::to_string(currentStep),
             "[Level] " + Where() + ": the step has neither an origin nor a tool; nothing rubs its layers");
  const std::vector<Ref<MakeupStepInfo>> areas = step.stepInfo;
  // Empty references count in the divisor. Two areas at 0.5 and 0.1 give 0.25 + 0.05 = 0.3. With
  // no areas the loop never divides, and the step finishes at once.
  const float n = static_cast<float>(areas.size());
  for (const auto& ref : areas) {
    MakeupStepInfo* area = ref.Get();
    if (!area) continue;
    ScratchLayer* sc = ScratchOf(*area, restore ? "RESTORE" : "ERASE");
    if (!sc) {
      // Adds no progress but does not hold the step up either.
      area->isFinish = true;
      continue;
    }
    // The layer's reading is updated by this very rub: no recount, no lag.
    if (hasPoint) sc->Rub(glm::vec3(px, py, 0.f));
    const float p = sc->erasedFraction();
    if (!restore) {
      currentChange += p / n;
      // Once set, the flag stays for the rest of the step, even if the reading drops again.
      if (p >= area->ratio) area->isFinish = true;
    } else {
      currentChange += (1.f - p) / n;
      // Exactly 0 means nothing computed yet: neither progress nor a finish. A layer painted back
      // completely reads 0 too; its true count tells the two apart, or the step would never end.
      if (p != 0.f || sc->trueErasedFraction() == 0.f) {
        if (GameObject* target = area->target.Get()) HideHint(&target->transform());
        // With a ratio of 0.9 the area is done when less than 0.1 is still erased.
        if (p < 1.f - area->ratio) area->isFinish = true;
      }
    }
    allDone = allDone && area->isFinish;
  }

  // Compared with the last checkpoint, not the last frame, so slow rubbing adds up until it passes
  // the threshold.
  const float change = std::fabs(currentChange - totalChange);
  if (!restore) {
    // While a side routine runs, the checkpoint follows along, so no further action sound or
    // second batch of routines starts.
    if (actionInScratch) {
      totalChange = currentChange;
    } else if (change > kChangeEpsilon) {
      HandleSound(GameState::ACTION, 0);
      if (IsRazorKind(step.makeupStep))
        for (const auto& ref : areas) {
          if (!ref) continue;
          // Raised before the routine starts, so whatever the routine writes to the flag stands.
          // HandleState lowers it in FINAL.
          actionInScratch = true;
          StartRoutine(ToolRazor(step.tool, ref));
        }
      totalChange = currentChange;
    }
  } else {
    if (!actionInScratch && change > kChangeEpsilon) {
      HandleSound(GameState::ACTION, 0);
      if (step.makeupStep == MakeupStep::POWDER)
        for (const auto& ref : areas) {
          if (!ref) continue;
          actionInScratch = true;
          StartRoutine(ToolPowder(step.tool, ref));
        }
    }
    // The checkpoint of a restore moves only in steps above 0.1.
    if (change > kRestoreCheckpoint) {
      // Example: from a checkpoint of 0, progress of 0.04 leaves it at 0, while 0.11 moves it to
      // 0.11.
      HandleSound(GameState::ACTION, 0);
      totalChange = currentChange;
    }
  }

  // A routine started above may have moved the level to another record, which must not be marked
  // finished by this one.
  if (!allDone || CurrentRecord() != &step) return;
  for (const auto& ref : areas) {
    if (!ref) continue;
    ScratchLayer* sc = ref->sc.Get();
    if (!restore) {
      // Removes what the ratio left over: an area accepted at 0.9 ends completely erased. RESTORE
      // likewise ends completely shown.
      if (sc) sc->Fill();
    } else {
      if (sc) sc->Clear();
      if (GameObject* target = ref->target.Get()) HideHint(&target->transform());
    }
  }
  finishState = true;
}

// The allowed path is NONE to INTRO to IDLE, back and forth between IDLE and ACTION, then IDLE to
// FINAL and on to INTRO. A refused switch logs a warning, changes nothing and saves nothing.
void LevelMakeUp::SwitchState(GameState state) {
  bool accepted = false;
  switch (state) {
    case GameState::INTRO: accepted = gameState == GameState::NONE || gameState == GameState::FINAL; break;
    case GameState::IDLE: accepted = gameState == GameState::INTRO || gameState == GameState::ACTION; break;
    case GameState::ACTION: accepted = gameState == GameState::IDLE; break;
    case GameState::FINAL: accepted = gameState == GameState::IDLE; break;
    default: accepted = true; break;  // NONE, PAUSE and anything outside 1..4
  }
  if (!accepted) {
    log::Warn("[STATE] ERROR: " + GameStateName(gameState) + " to " + GameStateName(state));
    return;
  }
  // Reached only by an accepted switch, so a step is saved once per finish. Records of a choice
  // are not saved here.
  if (state == GameState::FINAL) {
    const MakeupStepData* step = CurrentRecord();
    if (step && !step->multipleStep) SaveStep();
  }
  SetGameState(state);
}

// Applies no transition rule and saves nothing; LoadSteps relies on that to force NONE or FINAL.
// Setting the same state again leaves no trace line.
void LevelMakeUp::SetGameState(GameState state) {
  if (state == gameState) return;
  if (Trace::On())
    Trace::Line("state").Str("from", GameStateName(gameState)).Str("to", GameStateName(state)).Int("step", currentStep);
  gameState = state;
}

void LevelMakeUp::HideSplashHandler(const EventParam&) {
  // A resumed level that stopped in FINAL is waiting for the player: its special question or item choice is
  // already out, or its win is under way. INTRO here would leave no state that takes the answer.
  if (gameState == GameState::FINAL) {
    log::Info("[Level] " + Where() + ": HideSplash leaves the resumed level in FINAL; it waits for the player");
    return;
  }
  // On a fresh level the state is NONE here, and this switch lets HandleState start the first
  // intro.
  SwitchState(GameState::INTRO);
}

void LevelMakeUp::SetPopup(bool) {}

// Changes only the lock, not whether the tool is visible; a step without a tool is left as it is.
void LevelMakeUp::LockTool(MakeupStepData& step, bool lock) {
  if (DragDrop* tool = step.tool.Get()) tool->isLock = lock;
}

}  // namespace mk
