// What the tool does when it acts on a target area (the common routine and
// the kind-specific ones around it), and the routines of the automatic steps.
#include <algorithm>

#include "core/Util.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/AnimationReference.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/tween/RenderTweens.h"
#include "engine/tween/Tweens.h"
#include "level/LevelMakeUp.h"
#include "level/LevelServices.h"
#include "tools/AutoSpawnObject.h"
#include "tools/ContactLens.h"
#include "tools/DragDrop.h"
#include "tools/MakeupStepInfo.h"
#include "tools/TimerGamePlay.h"

namespace mk {

namespace {
using K = MakeupStep;

bool OneOf(K k, std::initializer_list<K> kinds) { return std::find(kinds.begin(), kinds.end(), k) != kinds.end(); }

// A missing reference counts as 0 seconds and a negative duration is raised to 0, so callers can
// add or compare lengths without checking the reference first.
float Length(const AnimationReferenceRef& a) { return a ? std::max(0.f, a.ref->Duration()) : 0.f; }

// Null for a missing tool as well as for one without a skeleton component, so one test at the
// caller covers both.
SkeletonAnimation* SkeletonOf(DragDrop* tool) { return tool ? tool->gameObject().GetComponent<SkeletonAnimation>() : nullptr; }

constexpr float kHideToolDelay = 0.5f;
constexpr float kSpecialSetupWait = 0.05f;
constexpr const char* kAutoStepPlacement = "AutoStepIngame";
}  // namespace

// Chooses the routine by the kind of the current record and starts it without waiting for it to
// end. A kind that no branch names falls through to ToolNormal, which waits for the animations.
// With no current record nothing starts.
void LevelMakeUp::StartDragRoutine(Ref<DragDrop> tool, Ref<MakeupStepInfo> info) {
  const MakeupStepData* step = CurrentRecord();
  if (!step) return;
  const K k = step->makeupStep;
  if (OneOf(k, {K::FACIAL_FOAM_SPRAY, K::FACIAL_SHOWER, K::SHAMPPOO, K::COMB, K::BRUSH_TEETH, K::WATER_TOOTHPICK}))
    StartRoutine(ToolFacial(tool, info));
  else if (k == K::PIMPLE_POPPING) StartRoutine(ToolPimplePoping(tool, info));
  else if (k == K::LICE_SPRAY) StartRoutine(ToolLiceSpray(tool, info));
  else if (k == K::MAGGOTS_TWEEZERS) StartRoutine(ToolMaggotTweezers(tool, info));
  else if (k == K::CONTACT_LENS) StartRoutine(ToolLensTool(tool, info));
  else if (k == K::LIP_SKIN) StartRoutine(ToolLipSkin(tool, info));
  else if (k == K::LIPOSUCTION) StartRoutine(ToolChangePosition(tool, info));
  else if (OneOf(k, {K::FACEPAINTING, K::EYESLASHES, K::NOSE, K::NAIL_CLIPPING, K::NAIL_DECOR, K::FOREIGN_OBJ_CLIP,
                     K::NAIL_JEWELRY, K::BANDAGES, K::HAIR, K::HAIR_DECOR, K::HAIR_PULLING, K::NOSE_WAX}))
    StartRoutine(ToolHideTool(tool, info));
  else StartRoutine(ToolNormal(tool, info, false));
}

// The callback holds a Ref and looks the tool up when it fires, so a tool destroyed during the
// delay is skipped.
void LevelMakeUp::HideToolLater(Ref<DragDrop> tool, float seconds) {
  if (!tool) return;
  Tween hide = Tweens::DelayedCall(seconds, [tool] {
                 if (DragDrop* t = tool.Get()) t->gameObject().SetActive(false);
               }).SetTarget(*this);
  // Kept so that ShowToolNow can cancel the hide before it fires.
  toolHides_.push_back(hide);
}

void LevelMakeUp::ShowToolNow(DragDrop* tool) {
  if (!tool) return;
  // A hide still pending from an action must not take the tool away once it is back.
  for (Tween& t : toolHides_) t.Kill();
  // The list is shared by all tools of the level, so showing one tool cancels every pending hide,
  // including several scheduled for the same action.
  toolHides_.clear();
  tool->gameObject().SetActive(true);
}

// Slides the tool so that its working point, not its pivot, lands on the destination; z is kept.
// With the tool at x 2, its working point at x 3 and the destination at x 5, the tool goes to 2 -
// (3 - 5) = 4, which carries the working point to 5. A null tool, destination or record ends it at
// once.
Routine LevelMakeUp::MoveToolOnto(DragDrop* tool, GameObject* destination, float seconds) {
  const MakeupStepData* step = CurrentRecord();
  if (!tool || !destination || !step) co_return;
  float wx = 0, wy = 0;
  glm::vec3 p = tool->transform().position();
  if (WorkingPoint(*step, wx, wy)) {
    const glm::vec3 d = destination->transform().position();
    tool->MoveTo(glm::vec3(p.x - (wx - d.x), p.y - (wy - d.y), p.z), seconds);
  }
  // The wait runs even when there is no working point and nothing moved, so the timing of the
  // callers stays the same.
  co_await WaitForSeconds(seconds);
}

// Returns null after a warning when there is no child; MoveToolOnto then returns at once and the
// caller goes on with the action. The warning key holds the routine and the area's path, so
// different areas warn separately.
GameObject* LevelMakeUp::FirstChildOfTarget(MakeupStepInfo* info, const char* routine) {
  GameObject* target = info ? info->target.Get() : nullptr;
  if (target && target->transform().childCount() > 0) return &target->transform().GetChild(0)->gameObject();
  WarnOnce(std::string("firstchild:") + routine + ":" + (info ? info->gameObject().Path() : "?"),
           "[Level] " + Where() + ": " + routine + ": the target of " + (info ? info->gameObject().Path() : "?") +
               " has no child to move the tool onto; the tool stays where it is");
  return nullptr;
}

Routine LevelMakeUp::ApplySpecialSetup() {
  const MakeupStepData* step = CurrentRecord();
  // Passes for the last record alone, and then only if both the level and the record are marked
  // special. With five records that is index 4. Other steps return here without the short wait.
  if (!step || currentStep != static_cast<int32_t>(stepDatas.size()) - 1 || !hasSpecialStep || !step->specialStep)
    co_return;
  co_await WaitForSeconds(kSpecialSetupWait);
  ApplySlotChanges(character.Get(), setupForSpecial, gameObject().name() + " setupForSpecial");
}

// The record comes by reference, so the caller must keep it alive until this ends; ToolNormal and
// ToolSkipAnim pass their own local copy and await the call.
Routine LevelMakeUp::FinalToolWait(const MakeupStepData& step) {
  if (step.makeupStepType == MakeupStepType::ERASE || step.makeupStepType == MakeupStepType::RESTORE) {
    // These two kinds wait a tenth of a second in play but keep the full second during the intro.
    if (step.makeupStep == K::RAZOR || step.makeupStep == K::SCISSOR)
      co_await WaitForSeconds(gameState == GameState::INTRO ? 1.0 : 0.1);
    else
      co_await WaitForSeconds(1.0);
  } else {
    co_await WaitForEndOfFrame{};
  }
}

// Starts the animations of the area, the tool and the extra skeletons, waits for the longest of
// the first two, then restores the tool and returns the level to IDLE. With doNotWait the length
// of the animations is ignored and the tool's idle animation is not started. Most of the other
// tool routines wrap this one.
Routine LevelMakeUp::ToolNormal(Ref<DragDrop> tool, Ref<MakeupStepInfo> info, bool doNotWait) {
  const MakeupStepData* current = CurrentRecord();
  MakeupStepInfo* area = info.Get();
  if (!current || !area) co_return;
  // The record as it is now, for the whole run.
  const MakeupStepData s = *current;
  if (GameObject* target = area->target.Get()) HideHint(&target->transform());
  HandleSound(GameState::ACTION, area->soundType);
  const bool hideTool = area->hideToolBeforeNextStep;
  if (hideTool) HideToolLater(tool, kHideToolDelay);
  SkeletonAnimation* toolSkeleton = SkeletonOf(tool.Get());
  // The animations start together, so the wait is the longest length and not the sum: 1.2 s on the
  // area and 0.8 s on the tool give 1.2.
  float d = 0;
  for (const MakeupAnimation& m : area->makeupAnimation) {
    if (!m.skeleton || !m.animation) continue;
    Util::DisplaySkeletonAnim(*m.animation.ref, m.skeleton.Get(), false, 1, false);
    d = std::max(d, Length(m.animation));
  }
  // POWDER loops its action animation; the wait still counts one pass of it.
  if (toolSkeleton && s.toolActionAnim) {
    Util::DisplaySkeletonAnim(*s.toolActionAnim.ref, toolSkeleton, s.makeupStep == K::POWDER, 1, false);
    d = std::max(d, Length(s.toolActionAnim));
  }
  // The pair plays only when both skeletons are set, and it does not lengthen the wait. The
  // lambdas capture copies because they may fire after this routine has ended. With a delay of 0.5
  // s and an action of 2 s, the second animation starts at 2.5 s.
  if (s.actionAnimData.skeleton && s.afterActionAnimData.skeleton) {
    const MakeupAnimation action = s.actionAnimData, after = s.afterActionAnimData;
    auto play = [](const MakeupAnimation& m) {
      if (m.skeleton && m.animation) Util::DisplaySkeletonAnim(*m.animation.ref, m.skeleton.Get(), m.isLoop, 1, false);
    };
    Tweens::DelayedCall(s.delayActionAnim, [action, play] { play(action); }).SetTarget(*this);
    Tweens::DelayedCall(s.delayActionAnim + Length(action.animation), [after, play] { play(after); }).SetTarget(*this);
  }
  // Awaited before the animation wait, so on the special step its short delay is added to the
  // total.
  co_await StartRoutine(ApplySpecialSetup());
  if (!doNotWait) co_await WaitForSeconds(d);
  // The tool may have been destroyed during the waits, so the skeleton pointer from before them
  // must not be reused.
  toolSkeleton = SkeletonOf(tool.Get());
  if (toolSkeleton && s.toolIdleAnim && !doNotWait && s.makeupStep != K::BOTOX)
    Util::DisplaySkeletonAnim(*s.toolIdleAnim.ref, toolSkeleton, true, 1, false);
  // Also cancels a hide that is not due yet: with animations of 0.3 s, the one set for 0.5 s would
  // otherwise fire during the final wait.
  if (hideTool) ShowToolNow(tool.Get());
  co_await StartRoutine(FinalToolWait(s));
  // The state is read after the waits, so what counts is the state at the end of the run; during
  // the intro it is left alone.
  if (gameState != GameState::INTRO) SwitchState(GameState::IDLE);
}

// The shortened counterpart of ToolNormal: no animations, sound or hint change, and the tool is
// hidden at once instead of after a delay. The special setup, the final wait and the return to
// IDLE are the same.
Routine LevelMakeUp::ToolSkipAnim(Ref<DragDrop> tool, Ref<MakeupStepInfo> info) {
  const MakeupStepData* current = CurrentRecord();
  MakeupStepInfo* area = info.Get();
  if (!current || !area) co_return;
  const MakeupStepData s = *current;
  const bool hideTool = area->hideToolBeforeNextStep;
  if (hideTool)
    if (DragDrop* t = tool.Get()) t->gameObject().SetActive(false);
  co_await StartRoutine(ApplySpecialSetup());
  if (hideTool) ShowToolNow(tool.Get());
  co_await StartRoutine(FinalToolWait(s));
  if (gameState != GameState::INTRO) SwitchState(GameState::IDLE);
}

// Passes doNotWait, so the step returns to IDLE without waiting for the action animation to
// finish.
Routine LevelMakeUp::ToolFacial(Ref<DragDrop> tool, Ref<MakeupStepInfo> info) {
  co_await StartRoutine(ToolNormal(tool, info, true));
}

// Snaps the tool onto the target in a tenth of a second and keeps it locked until the action is
// over. The move back to its origin starts half a second later, in parallel with ToolNormal.
Routine LevelMakeUp::ToolPimplePoping(Ref<DragDrop> tool, Ref<MakeupStepInfo> info) {
  DragDrop* t = tool.Get();
  if (t) t->isLock = true;
  co_await StartRoutine(MoveToolOnto(t, info ? info->target.Get() : nullptr, 0.1f));
  Tweens::DelayedCall(0.5f, [tool] {
    if (DragDrop* d = tool.Get()) d->BackToOriginPos(0.5f);
  }).SetTarget(*this);
  if (info && info->hideToolBeforeNextStep) HideToolLater(tool, kHideToolDelay);
  co_await StartRoutine(ToolNormal(tool, info, false));
  // The Ref is resolved again because the tool may have gone during the action.
  if (DragDrop* d = tool.Get()) d->isLock = false;
}

Routine LevelMakeUp::ToolLiceSpray(Ref<DragDrop> tool, Ref<MakeupStepInfo> info) {
  // This delay starts before the move, which lasts just as long, so the tool disappears about when
  // it arrives. ToolNormal schedules a hide of its own as well, and ShowToolNow clears whichever
  // is still pending.
  if (info && info->hideToolBeforeNextStep) HideToolLater(tool, kHideToolDelay);
  DragDrop* t = tool.Get();
  if (t) t->isLock = true;
  co_await StartRoutine(MoveToolOnto(t, FirstChildOfTarget(info.Get(), "ToolLiceSpray"), 0.5f));
  co_await StartRoutine(ToolNormal(tool, info, false));
  if (DragDrop* d = tool.Get()) d->isLock = false;
}

// Before moving, gives the tool the skin named by the skeleton of the area's first animation, then
// runs the common action with the tool locked. A missing skeleton or skin leaves the tool's look
// unchanged, and the step still runs.
Routine LevelMakeUp::ToolMaggotTweezers(Ref<DragDrop> tool, Ref<MakeupStepInfo> info) {
  DragDrop* t = tool.Get();
  if (t) t->isLock = true;
  // The tool takes the look of the variant it is picking up, in this very frame.
  SkeletonAnimation* toolSkeleton = SkeletonOf(t);
  MakeupStepInfo* area = info.Get();
  const MakeupAnimation* first = area && !area->makeupAnimation.empty() ? &area->makeupAnimation.front() : nullptr;
  if (!first || !first->skeleton) {
    WarnOnce("skin:" + (area ? area->gameObject().Path() : std::string("?")),
             "[Level] " + Where() + ": the target area has no first animation with a skeleton; the tool keeps its skin");
  } else if (toolSkeleton && toolSkeleton->skeleton() && toolSkeleton->data()) {
    const std::string skin = first->skeleton->initialSkinName;
    if (!skin.empty() && !toolSkeleton->data()->FindSkin(skin)) {
      WarnOnce("skin:" + skin, "[Level] " + Where() + ": the tool's skeleton has no skin \"" + skin + "\"; it keeps its own");
    } else {
      // The order matters: the skin is set first, the slots then return to the setup pose to take
      // their attachments from it, and the pose is refreshed last.
      toolSkeleton->skeleton()->SetSkin(skin);
      toolSkeleton->skeleton()->SetSlotsToSetupPose();
      toolSkeleton->RefreshPose();
    }
  }
  co_await StartRoutine(MoveToolOnto(t, FirstChildOfTarget(area, "ToolMaggotTweezers"), 0.5f));
  co_await StartRoutine(ToolNormal(tool, info, false));
  if (DragDrop* d = tool.Get()) d->isLock = false;
}

Routine LevelMakeUp::ToolLipSkin(Ref<DragDrop> tool, Ref<MakeupStepInfo> info) {
  co_await StartRoutine(ToolMaggotTweezers(tool, info));
}

// The tool is locked during both the move and the action, so that a drag does not compete with the
// move.
Routine LevelMakeUp::ToolChangePosition(Ref<DragDrop> tool, Ref<MakeupStepInfo> info) {
  DragDrop* t = tool.Get();
  if (t) t->isLock = true;
  co_await StartRoutine(MoveToolOnto(t, FirstChildOfTarget(info.Get(), "ToolChangePosition"), 0.5f));
  co_await StartRoutine(ToolNormal(tool, info, false));
  if (DragDrop* d = tool.Get()) d->isLock = false;
}

// The tool is hidden at once, and the area's animations show the action in its place.
Routine LevelMakeUp::ToolHideTool(Ref<DragDrop> tool, Ref<MakeupStepInfo> info) {
  if (DragDrop* t = tool.Get()) {
    t->isLock = true;
    t->gameObject().SetActive(false);
  }
  co_await StartRoutine(ToolNormal(tool, info, false));
  if (DragDrop* t = tool.Get()) {
    t->isLock = false;
    // With a single area the tool stays hidden.
    const MakeupStepData* step = CurrentRecord();
    // Uses the record current after the action and counts the areas authored on it, not those
    // still to do: two areas bring the tool back, one does not.
    if (step && step->stepInfo.size() > 1) ShowToolNow(t);
  }
}

Routine LevelMakeUp::ToolLensTool(Ref<DragDrop> tool, Ref<MakeupStepInfo> info) {
  if (DragDrop* t = tool.Get()) {
    t->isLock = true;
    // Only a ContactLens has a lens to hide; another kind of tool is just locked for the action.
    if (auto* lens = dynamic_cast<ContactLens*>(t)) lens->HideLens();
  }
  co_await StartRoutine(ToolNormal(tool, info, false));
  if (DragDrop* t = tool.Get()) t->isLock = false;
}

Routine LevelMakeUp::ToolRazor(Ref<DragDrop> tool, Ref<MakeupStepInfo> info) {
  co_await StartRoutine(ScratchSideRoutine(tool, info, false));
}

Routine LevelMakeUp::ToolPowder(Ref<DragDrop> tool, Ref<MakeupStepInfo> info) {
  co_await StartRoutine(ScratchSideRoutine(tool, info, true));
}

// Keeps the tool's spawner running for as long as ToolNormal lasts, its final wait included. The
// spawner is optional and held by Ref, since it can vanish with the tool; actionInScratch is
// cleared in either case.
Routine LevelMakeUp::ScratchSideRoutine(Ref<DragDrop> tool, Ref<MakeupStepInfo> info, bool doNotWait) {
  Ref<AutoSpawnObject> spawner;
  if (DragDrop* t = tool.Get()) spawner = t->gameObject().GetComponent<AutoSpawnObject>();
  if (AutoSpawnObject* s = spawner.Get()) s->isSpawning = true;
  co_await StartRoutine(ToolNormal(tool, info, doNotWait));
  actionInScratch = false;
  if (AutoSpawnObject* s = spawner.Get()) s->isSpawning = false;
}

Routine LevelMakeUp::ToolCucumber(Ref<DragDrop>) {
  HandleSound(GameState::ACTION, 0);
  SwitchState(GameState::ACTION);
  // Taken before the countdown, so the same timer object is hidden afterwards even if the current
  // record has changed.
  Ref<TimerGamePlay> timer = CurrentRecord() ? CurrentRecord()->timerGamePlay : Ref<TimerGamePlay>();
  if (TimerGamePlay* t = timer.Get()) t->gameObject().SetActive(true);
  LevelServices::Get().ShowMREC(kAutoStepPlacement, kAutoStepPlacement);
  mrecShown_ = true;
  if (TimerGamePlay* t = timer.Get()) {
    co_await StartRoutine(t->TimerStart());
    if (TimerGamePlay* still = timer.Get()) still->gameObject().SetActive(false);
  } else {
    WarnOnce("timer:" + std::to_string(currentStep), "[Level] " + Where() + ": no countdown (timerGamePlay); the step ends at once");
  }
  // Set before the switch, so whatever the change to IDLE runs already finds the step finished.
  finishState = true;
  SwitchState(GameState::IDLE);
  HideMrecIfShown();
}

// The flag is cleared with the call, so a second call does nothing and one show leads to at most
// one hide.
void LevelMakeUp::HideMrecIfShown() {
  if (!mrecShown_) return;
  mrecShown_ = false;
  LevelServices::Get().HideMREC();
}

// Darkens the screen, swaps the scene behind it and brings the picture back. Both waits of one
// second match the length of the tween in FadeTo; a shorter wait would show the swap.
Routine LevelMakeUp::ToolFadeScene(Ref<DragDrop>) {
  SwitchState(GameState::ACTION);
  FadeTo(1.f);
  co_await WaitForSeconds(1.0);
  // Read after the wait, when the screen is black, so the new animations and the group appear
  // unseen.
  if (const MakeupStepData* step = CurrentRecord()) {
    for (const MakeupAnimation& m : step->finalAnimData)
      if (m.skeleton && m.animation) Util::DisplaySkeletonAnim(*m.animation.ref, m.skeleton.Get(), m.isLoop, 1, false);
    if (GameObject* group = step->afterFadeShowGroup.Get()) group->SetActive(true);
  }
  FadeTo(0.f);
  co_await WaitForSeconds(1.0);
  finishState = true;
  SwitchState(GameState::IDLE);
}

void LevelMakeUp::FadeTo(float alpha) {
  SpriteRenderer* fade = fadeWin.Get();
  if (!fade) {
    WarnOnce("fadeWin", "[Level] " + gameObject().name() + ": no fadeWin; the screen does not darken");
    return;
  }
  Tweens::Color(*fade, glm::vec4(0.f, 0.f, 0.f, alpha), 1.f);
}

}  // namespace mk
