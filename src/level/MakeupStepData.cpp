/*
 * Binds the keys a level file uses for a step to the members of the struct. The header only
 * forward-declares the components a step refers to; their full definitions come in here, next to
 * the enum tables that let kinds be written by name or by number.
 */
#include "level/MakeupStepData.h"

#include "engine/book/PageCurlBook.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/skeleton/SkeletonFields.h"
#include "engine/ui/Canvas.h"
#include "level/detail/LevelEnumNames.h"
#include "tools/DragDrop.h"
#include "tools/MakeupStepInfo.h"
#include "tools/TimerGamePlay.h"

namespace mk {

// authoredStepInfo has no entry because it is filled when the level is set up. A new member that
// content should set needs its own entry in this list.
void MakeupStepData::Describe(Fields<MakeupStepData>& f) {
  using D = MakeupStepData;
  // The strings are the content keys: a member can be renamed alone, but changing its string stops
  // existing level files from matching it.
  f.Field("name", &D::name)
      .Field("makeupStep", &D::makeupStep)
      .Field("makeupStepType", &D::makeupStepType)
      .Field("makeupStepCopy", &D::makeupStepCopy)
      .Field("isHideFirst", &D::isHideFirst)
      .Field("afterFadeShowGroup", &D::afterFadeShowGroup)
      .Field("stepInfo", &D::stepInfo)
      .Field("zoomIn", &D::zoomIn)
      .Field("zoomInPos", &D::zoomInPos)
      .Field("tool", &D::tool)
      .Field("toolActionAnim", &D::toolActionAnim)
      .Field("toolIdleAnim", &D::toolIdleAnim)
      .Field("toolIntroAnim", &D::toolIntroAnim)
      .Field("toolSetupAnim", &D::toolSetupAnim)
      .Field("introAnimData", &D::introAnimData)
      .Field("finalAnimData", &D::finalAnimData)
      .Field("actionAnimData", &D::actionAnimData)
      .Field("afterActionAnimData", &D::afterActionAnimData)
      .Field("delayActionAnim", &D::delayActionAnim)
      .Field("passTimeFinal", &D::passTimeFinal)
      .Field("passTimeIntro", &D::passTimeIntro)
      .Field("origin", &D::origin)
      .Field("timerGamePlay", &D::timerGamePlay)
      .Field("canSkip", &D::canSkip)
      .Field("changeSlot", &D::changeSlot)
      .Field("changeSlotBefore", &D::changeSlotBefore)
      .Field("colorSlot", &D::colorSlot)
      .Field("multipleStep", &D::multipleStep)
      .Field("mainSubStep", &D::mainSubStep)
      .Field("specialStep", &D::specialStep)
      .Field("curlCanvas", &D::curlCanvas)
      .Field("book", &D::book)
      .Field("matchSprite", &D::matchSprite)
      .Field("hideFinalObject", &D::hideFinalObject)
      .Field("showFinalObject", &D::showFinalObject);
}

}  // namespace mk
