#pragma once
// One step of a makeover level as the level file authors it: its kind and
// how it is played, its tool and target areas, its animations, the slot
// swaps and tints of its finished look, and its part in a choice, a main/sub
// group or the special step.
#include <optional>
#include <string>
#include <vector>

#include "data/MakeupStep.h"
#include "engine/Object.h"
#include "engine/content/Fields.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "level/MakeupStepType.h"
#include "level/SlotChange.h"
#include "level/SlotColor.h"
#include "tools/MakeupAnimation.h"

namespace mk {

class Canvas;
class DragDrop;
class GameObject;
class MakeupStepInfo;
class PageCurlBook;
class SpriteRenderer;
class TimerGamePlay;

struct MakeupStepData {
  std::string name;  // for the level's author
  MakeupStep makeupStep = MakeupStep::FACIAL_FOAM_SPRAY;
  MakeupStepType makeupStepType = MakeupStepType::DRAG;
  // Not NONE: at set-up the step takes over the target areas of the step before it.
  MakeupStep makeupStepCopy = MakeupStep::NONE;
  bool isHideFirst = true;
  Ref<GameObject> afterFadeShowGroup;  // FADE_SCENE: shown in the dark middle of the fade
  std::vector<Ref<MakeupStepInfo>> stepInfo;
  float zoomIn = 1;                 // camera size = base size / zoomIn
  Ref<GameObject> zoomInPos;        // camera centre; empty: the world origin
  Ref<DragDrop> tool;
  AnimationReferenceRef toolActionAnim;
  AnimationReferenceRef toolIdleAnim;
  AnimationReferenceRef toolIntroAnim;
  AnimationReferenceRef toolSetupAnim;
  std::vector<MakeupAnimation> introAnimData;
  std::vector<MakeupAnimation> finalAnimData;
  MakeupAnimation actionAnimData;
  MakeupAnimation afterActionAnimData;
  float delayActionAnim = 0;
  bool passTimeFinal = false;
  bool passTimeIntro = false;
  Ref<GameObject> origin;  // the tool's working point
  Ref<TimerGamePlay> timerGamePlay;
  bool canSkip = false;
  std::vector<SlotChange> changeSlot;
  std::vector<SlotChange> changeSlotBefore;
  std::vector<SlotColor> colorSlot;
  bool multipleStep = false;
  bool mainSubStep = false;
  bool specialStep = false;
  Ref<Canvas> curlCanvas;   // CURL: set at step set-up
  Ref<PageCurlBook> book;   // CURL: set at step set-up
  Ref<SpriteRenderer> matchSprite;
  std::optional<std::vector<Ref<GameObject>>> hideFinalObject;
  std::optional<std::vector<Ref<GameObject>>> showFinalObject;

  // Run time, not in content: the target areas as the file authored them,
  // taken when the level is set up, so the copy rule reads the step's own
  // areas however often it runs.
  std::optional<std::vector<Ref<MakeupStepInfo>>> authoredStepInfo;

  static void Describe(Fields<MakeupStepData>& f);
};

}  // namespace mk
