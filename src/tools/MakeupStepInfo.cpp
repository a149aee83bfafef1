/*
 * Loads a target area's settings from content and finds the objects the area works with: its first
 * child as the point to reach, and a scratch layer in its hierarchy. Awake and level set-up share
 * Init, so whichever comes first does the search.
 */
#include "tools/MakeupStepInfo.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/content/Describe.h"
#include "engine/scratch/ScratchLayer.h"
#include "engine/skeleton/SkeletonFields.h"

namespace mk {

void MakeupStepInfo::Describe(Fields<MakeupStepInfo>& f) {
  f.Field("makeupAnimation", &MakeupStepInfo::makeupAnimation)
      .Field("distance", &MakeupStepInfo::distance)
      .Field("hideToolBeforeNextStep", &MakeupStepInfo::hideToolBeforeNextStep)
      .Field("target", &MakeupStepInfo::target)
      .Field("sc", &MakeupStepInfo::sc)
      .Field("hideScratch", &MakeupStepInfo::hideScratch)
      .Field("hideFirst", &MakeupStepInfo::hideFirst)
      .Field("ratio", &MakeupStepInfo::ratio)
      .Field("soundType", &MakeupStepInfo::soundType)
      .Field("isFinish", &MakeupStepInfo::isFinish);
}

void MakeupStepInfo::Awake() { Init(); }

void MakeupStepInfo::Init() {
  if (initialised_) return;
  // Set before the search, so a failed search is not repeated either: a child added later is not
  // picked up.
  initialised_ = true;
  Transform& t = transform();
  if (t.childCount() > 0) {
    // A first child replaces a target loaded from content; the loaded one stands only when the
    // area has no children.
    target = Ref<GameObject>(&t.GetChild(0)->gameObject());
  } else if (!target) {
    log::Warn("[MakeupStepInfo] " + gameObject().Path() + " has no child to be its target point");
  }
  // Hidden layers count too: a layer shown later is still this area's.
  if (auto* layer = gameObject().GetComponentInChildren<ScratchLayer>(true)) sc = Ref<ScratchLayer>(layer);
}

}  // namespace mk
