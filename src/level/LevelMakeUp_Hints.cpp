// Hint markers on the target points of a step, spawned from hintCircle
// through the object pool and handed back to it as each target is worked on.
#include <algorithm>

#include "core/ObjectPool.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Trace.h"
#include "engine/Transform.h"
#include "level/LevelMakeUp.h"
#include "tools/MakeupStepInfo.h"

namespace mk {

void LevelMakeUp::CreateHint(GameObject* go) { hintCircle = go; }

void LevelMakeUp::ShowHint() {
  MakeupStepData* step = CurrentRecord();
  if (!step) return;
  GameObject* templ = hintCircle.Get();
  if (!templ) {
    // An optional part: without a template the step simply shows no markers.
    if (warned_.insert("hintCircle").second)
      log::Info("[Level] " + gameObject().name() + ": no hint marker template (hintCircle); no hints shown");
    return;
  }
  // Only instances of a pooled template come back to the pool; others would be destroyed on their way back.
  if (!ObjectPool::HasPool(templ)) ObjectPool::CreatePool(templ, 0);
  for (const auto& ref : step->stepInfo) {
    MakeupStepInfo* area = ref.Get();
    if (!area) continue;
    GameObject* target = area->target.Get();
    if (!target) continue;  // logged by the evaluation of the step
    GameObject* marker = ObjectPool::Spawn(templ, &target->transform(), glm::vec3(0.f), 0.f);
    if (!marker) continue;
    listHint.emplace_back(marker);
    if (Trace::On()) Trace::Line("hint").Str("op", "show").Str("target", target->Path()).Int("step", currentStep);
  }
}

void LevelMakeUp::HideHint(Transform* tf) {
  if (!tf) return;
  // The children first: recycling moves a marker out from under tf.
  std::vector<GameObject*> children;
  for (int i = 0; i < tf->childCount(); ++i) children.push_back(&tf->GetChild(i)->gameObject());
  for (GameObject* child : children) {
    // A marker spawned again for a later step is in listHint twice; it goes back to the pool once,
    // as a second recycle of an idle instance would destroy it.
    const bool isMarker =
        std::any_of(listHint.begin(), listHint.end(), [child](const Ref<GameObject>& h) { return h.Get() == child; });
    if (!isMarker) continue;
    if (Trace::On()) Trace::Line("hint").Str("op", "hide").Str("target", tf->gameObject().Path()).Int("step", currentStep);
    ObjectPool::Recycle(child);
  }
}

}  // namespace mk
