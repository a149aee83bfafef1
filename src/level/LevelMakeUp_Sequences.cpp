// The intro of each step (camera zoom, hints, the tool dropping in), its
// final look (the tool flying away, final animations, slot swaps, tints,
// shown and hidden objects) and the win (zoom out, fade, new background,
// the character's finish animation, the jingle). With skip the intro and
// final give the same end state without waiting, for the resume replay.
#include <algorithm>
#include <cmath>

#include "audio/SoundManager.h"
#include "core/EventDispatcher.h"
#include "core/TimerManager.h"
#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scratch/ScratchLayer.h"
#include "engine/skeleton/AnimationReference.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "level/LevelMakeUp.h"
#include "level/LevelServices.h"
#include "level/StepSoundTable.h"
#include "tools/DragDrop.h"
#include "tools/MakeupStepInfo.h"

namespace mk {

namespace {
using K = MakeupStep;

// Plays every entry with its own loop flag; the longest length, for the caller's wait.
float PlayAll(const std::vector<MakeupAnimation>& list, bool skip) {
  // All entries start at once, so the wait is the longest length and not the sum: 1.2 s and 2.0 s
  // give 2.0, and an empty list gives 0.
  float longest = 0;
  for (const MakeupAnimation& m : list) {
    // An entry without its skeleton or animation neither plays nor adds to the wait.
    if (!m.skeleton || !m.animation) continue;
    Util::DisplaySkeletonAnim(*m.animation.ref, m.skeleton.Get(), m.isLoop, 1, skip);
    longest = std::max(longest, m.animation.ref->Duration());
  }
  return longest;
}

SkeletonAnimation* SkeletonOf(DragDrop* tool) { return tool ? tool->gameObject().GetComponent<SkeletonAnimation>() : nullptr; }

constexpr float kZoomSecondsPerUnit = 0.3f;
constexpr float kZoomMoveOnly = 0.75f;
constexpr const char* kBonusLevel = "Level_41";
}  // namespace

// Zoom divides this size by its ratio, so it must not follow the camera's current size, or zooms
// would build on each other. The screen fit wins; otherwise the camera's size is read only while
// baseOrtho_ is unset and then kept.
float LevelMakeUp::BaseOrtho() {
  const float fit = LevelServices::Get().OriginOrthoByScreen();
  if (fit > 0) return fit;
  if (baseOrtho_ <= 0)
    if (Camera* cam = Camera::main()) baseOrtho_ = cam->orthographicSize;
  // The fallback of 5 is not stored, so a later call can still pick up a camera.
  return baseOrtho_ > 0 ? baseOrtho_ : 5.f;
}

// Tweens size and position together and ends once both have had their time. With a base size of 5,
// ratio 1.25 gives size 4 (closer) and ratio 0.8 gives 6.25 (wider).
Routine LevelMakeUp::Zoom(float ratio, Ref<GameObject> target) {
  // The size is the base size over the ratio: one at or below 0 would divide by it or turn the view over.
  if (!(ratio > 0)) {
    // The negated test also catches NaN, which a check for ratio <= 0 would let through.
    log::Warn("[Level] " + Where() + ": zoom ratio " + std::to_string(ratio) + " is not above 0; 1 is used");
    ratio = 1;
  }
  Camera* cam = Camera::main();
  if (!cam) {
    WarnOnce("camera", "[Level] " + gameObject().name() + ": no main camera; the level does not zoom");
    co_return;
  }
  const float s0 = cam->orthographicSize;
  const float s1 = BaseOrtho() / ratio;
  const glm::vec3 here = cam->transform().position();
  // Without a target the view returns to the world's origin; the camera keeps its own z in both
  // cases.
  glm::vec3 goal(0.f, 0.f, here.z);
  if (GameObject* t = target.Get()) {
    const glm::vec3 p = t->transform().position();
    goal.x = p.x;
    goal.y = p.y;
  }
  // The time follows the size change: from 5 to 4 takes 0.3 s.
  float d = std::fabs(s0 - s1) * kZoomSecondsPerUnit;
  const float dx = here.x - goal.x, dy = here.y - goal.y;
  // A move at nearly unchanged size would get a time close to 0 and look like a jump, so it gets a
  // fixed 0.75 s. With no move the short time stands.
  if (dx * dx + dy * dy >= 1e-10f && d <= 0.1f) d = kZoomMoveOnly;
  if (Trace::On()) Trace::Line("zoom").Num("size", s1).Num("x", goal.x).Num("y", goal.y).Num("seconds", d);
  Tweens::OrthoSize(*cam, s1, d);
  Tweens::Move(cam->transform(), goal, d);
  co_await WaitForSeconds(d);
}

// Brings the current step from its zoom to IDLE. Steps can be removed or moved while it waits,
// which invalidates pointers into stepDatas, so the record is fetched again after a wait and the
// routine gives up if currentStep is no longer index.
Routine LevelMakeUp::DisplayIntro(bool skip) {
  const int32_t index = currentStep;
  MakeupStepData* step = CurrentRecord();
  if (!step) co_return;
  if (!skip) {
    co_await StartRoutine(Zoom(step->zoomIn, step->zoomInPos));
    step = CurrentRecord();
    if (!step || currentStep != index) co_return;
    const size_t areas = step->stepInfo.size();
    const K k = step->makeupStep;
    const bool restoreHints =
        step->makeupStepType == MakeupStepType::RESTORE && (k == K::EYE_BROWN_LINER || k == K::MASCARA);
    const bool dragHints = step->makeupStepType == MakeupStepType::DRAG && areas <= 10 && k != K::FACIAL_FOAM_SPRAY &&
                           k != K::FACIAL_SHOWER && k != K::PIMPLE_POPPING && k != K::EYESLASHES;
    // A DRAG step with 10 areas gets markers, one with 11 gets none.
    if (restoreHints || dragHints) ShowHint();
  }
  ApplySlotChanges(character.Get(), step->changeSlotBefore, Where() + " changeSlotBefore");
  if (!step->introAnimData.empty()) {
    const float length = PlayAll(step->introAnimData, skip);
    // With passTimeIntro set, the tool drops in while the animations are still playing.
    if (!step->passTimeIntro && !skip) {
      co_await WaitForSeconds(length);
      step = CurrentRecord();
      if (!step || currentStep != index) co_return;
    }
  }
  // The previous step's areas stay as they are through the zoom and any awaited intro animation.
  // The first step has no predecessor, hence the index check.
  if (currentStep > 0) SetAreasActive(stepDatas[static_cast<size_t>(currentStep - 1)].stepInfo, true, false);
  // Copied out of the record because the waits below may outlast it; step is not used after this
  // point.
  const Ref<DragDrop> tool = step->tool;
  const AnimationReferenceRef setupAnim = step->toolSetupAnim, introAnim = step->toolIntroAnim,
                              idleAnim = step->toolIdleAnim;
  float arrival = 0;
  if (DragDrop* t = tool.Get()) {
    if (!skip) {
      // The last step's fly-away may still be about to hide this same tool.
      if (toolHideTarget_ == tool) TimerManager::StopDelayCall(toolHideCall_);
      ShowToolNow(t);
    }
    arrival = t->DisplayToolFall(skip);
    if (SkeletonAnimation* s = SkeletonOf(t); s && setupAnim)
      Util::DisplaySkeletonAnim(*setupAnim.ref, s, true, 1, false);
  }
  co_await WaitForSeconds(arrival);
  if (introAnim) {
    HandleSound(GameState::INTRO, 0);
    if (SkeletonAnimation* s = SkeletonOf(tool.Get())) {
      Util::DisplaySkeletonAnim(*introAnim.ref, s, false, 1, skip);
      if (!skip) co_await WaitForSeconds(std::max(0.f, introAnim.ref->Duration()));
      // The tool is looked up again, as it may be gone after the wait.
      if (SkeletonAnimation* again = SkeletonOf(tool.Get()); again && idleAnim)
        Util::DisplaySkeletonAnim(*idleAnim.ref, again, true, 1, false);
    }
  }
  // Unlocks the tool only if this step is still in its intro. changeState is cleared after the
  // switch, so the evaluation rests until IDLE has been requested.
  if (gameState == GameState::INTRO && currentStep == index) {
    if (DragDrop* t = tool.Get()) t->isLock = false;
    SwitchState(GameState::IDLE);
    changeState = false;
  }
}

// Gives the step its finished look, then leads on by itself: to the next step, to the win, or to
// PAUSE for a chosen item. With skip it stops after the look and leaves the advance to its caller.
Routine LevelMakeUp::DisplayFinal(bool skip) {
  const int32_t index = currentStep;
  MakeupStepData* step = CurrentRecord();
  if (!step) co_return;
  if (DragDrop* t = step->tool.Get()) {
    const float away = t->DisplayToolFlyAway(skip);
    Ref<DragDrop> tool = step->tool;
    // Tool and call are remembered so that DisplayIntro can cancel the hide when the next step
    // uses the same tool.
    toolHideTarget_ = tool;
    toolHideCall_ = TimerManager::DelayCall(t, away, [tool] {
      if (DragDrop* d = tool.Get()) d->gameObject().SetActive(false);
    });
  }
  const K kind = step->makeupStep;
  // Only the animations are left out for a closing WOUND_DRESSINGS step; its slot changes, tints
  // and object lists still apply.
  const bool skipFinalAnims =
      kind == K::WOUND_DRESSINGS && currentStep >= static_cast<int32_t>(stepDatas.size()) - 1;
  if (kind == K::FACIAL_SHOWER && !skip) co_await WaitForSeconds(1.0);
  step = CurrentRecord();
  if (!step || currentStep != index) co_return;
  if (kind == K::LIPOSUCTION || kind == K::NOSE)
    for (const auto& ref : step->stepInfo) {
      MakeupStepInfo* area = ref.Get();
      if (!area) continue;
      if (area->transform().childCount() > 1) area->transform().GetChild(1)->gameObject().SetActive(false);
      else
        WarnOnce("second:" + area->gameObject().Path(),
                 "[Level] " + Where() + ": target area " + area->gameObject().Path() + " has no second child to hide");
    }
  if (kind == K::POWDER && !skip) {
    co_await WaitForSeconds(1.0);
    step = CurrentRecord();
    if (!step || currentStep != index) co_return;
    for (const auto& ref : step->stepInfo) {
      ScratchLayer* sc = ref ? ref->sc.Get() : nullptr;
      if (!sc) continue;
      if (SpriteRenderer* r = sc->gameObject().GetComponent<SpriteRenderer>()) {
        // The fade takes 3 s but the routine waits only 1 s, so it runs on under what follows.
        Tweens::Fade(*r, 0.f, 3.f);
      } else {
        // The layer draws its surface itself: its own colour carries the alpha.
        Tweens::To([sc] { return sc->color.a; }, [sc](float a) { sc->color.a = a; }, 0.f, 3.f).SetTarget(*sc);
      }
    }
    co_await WaitForSeconds(1.0);
    step = CurrentRecord();
    if (!step || currentStep != index) co_return;
  }
  if (!step->finalAnimData.empty() && !skipFinalAnims) {
    const float length = PlayAll(step->finalAnimData, skip);
    if (!step->passTimeFinal && !skip) co_await WaitForSeconds(length);
  }
  step = CurrentRecord();
  if (!step || currentStep != index) co_return;
  // Applied after the awaited final animations, so the new look does not show early.
  ApplySlotChanges(character.Get(), step->changeSlot, Where() + " changeSlot");
  ApplySlotColors(character.Get(), step->colorSlot, Where() + " colorSlot");
  // Hiding comes before showing: an object in both lists ends up shown.
  if (step->hideFinalObject)
    for (const auto& o : *step->hideFinalObject)
      if (o) o->SetActive(false);
  if (step->showFinalObject)
    for (const auto& o : *step->showFinalObject)
      if (o) o->SetActive(true);
  if (skip) co_return;
  if (!step->multipleStep) {
    // With 5 records, step 3 leads on to step 4, and step 4 leads to the win.
    if (currentStep + 1 < static_cast<int32_t>(stepDatas.size())) co_await StartRoutine(SetupNextStep(false));
    else co_await StartRoutine(HandleWin());
    co_return;
  }
  // A chosen item waits for the player to confirm it or pick another.
  SetGameState(GameState::PAUSE);
  SetAreasActive(step->stepInfo, false, false);
  // PAUSE must be set before this event, since ChooseItemHandler and ConfirmItemHandler ignore an
  // answer in any other state.
  EventDispatcher::Instance()->PostEvent(EventID::RequestConfirmItem);
}

// May end early with a question instead of a win. ContinueFinishHandler takes the answer: a
// refusal calls this again, and askSpecialOne then lets it pass.
Routine LevelMakeUp::HandleWin() {
  auto& bus = *EventDispatcher::Instance();
  if (const MakeupStepData* step = CurrentRecord(); step && !askSpecialOne && step->specialStep &&
                                                    gameObject().name() == kBonusLevel) {
    const MakeupStepInfo* first = step->stepInfo.empty() ? nullptr : step->stepInfo.front().Get();
    if (first && !first->isFinish) {
      // This level asks once more whether to do its special step before it ends.
      askSpecialOne = true;
      bus.PostEvent(EventID::AskSpecialStep);
      co_await WaitForSeconds(0);
      co_return;
    }
  }
  if (winStarted_) {
    log::Warn("[Level] " + gameObject().name() + ": the win sequence is already under way; not started again");
    co_return;
  }
  // Set before the first wait, so a second call during the zoom is turned away, but after the
  // question, which must not use up the single run.
  winStarted_ = true;
  co_await StartRoutine(Zoom(zoomFinish, nullptr));
  FadeTo(1.f);
  co_await WaitForSeconds(1.0);
  // Background and finish animation change while fadeWin is up, then it fades back to reveal them.
  bus.PostEvent(EventID::ChangeBGWin);
  if (character && finishAnim) Util::DisplaySkeletonAnim(*finishAnim.ref, character.Get(), true, 1, false);
  FadeTo(0.f);
  co_await WaitForSeconds(1.0);
  SoundManager::PlayBattle(kWinSound, false);
  bus.PostEvent(EventID::WinLevel);
}

}  // namespace mk
