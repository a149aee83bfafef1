/*
 * Folds the opacity groups around an object into one GroupState. StateOf starts from the neutral
 * state, recursion climbs to the root canvas, and Apply merges each object's groups on the way
 * back down.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"
#include "engine/content/Describe.h"
#include "engine/ui/Canvas.h"

namespace mk {

void CanvasGroup::Describe(Fields<CanvasGroup>& f) {
  f.Field("alpha", &CanvasGroup::alpha)
      .Field("interactable", &CanvasGroup::interactable)
      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
      .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

void CanvasGroup::Apply(const GameObject& object, GroupState& state) {
  for (auto& c : object.components()) {
    if (!c->isActiveAndEnabled()) continue;
    auto* g = dynamic_cast<CanvasGroup*>(c.get());
    if (!g) continue;
    // The reset comes before this group's own values: under a parent alpha of 0.5, a group at 0.8
    // yields 0.8, not 0.4.
    if (g->ignoreParentGroups) state = GroupState{};
    state.alpha *= g->alpha;
    state.interactable = state.interactable && g->interactable;
    state.blocksRaycasts = state.blocksRaycasts && g->blocksRaycasts;
  }
}

namespace {
// Parents first, so a group that ignores its parents resets what lies above it.
void Accumulate(const GameObject& o, GroupState& state) {
  const Canvas* c = o.GetComponent<Canvas>();
  const bool canvasRoot = c && c->isRootCanvas();
  // Groups above a root canvas don't count, as the climb stops there.
  if (!canvasRoot && o.parentObject()) Accumulate(*o.parentObject(), state);
  CanvasGroup::Apply(o, state);
}
}  // namespace

GroupState CanvasGroup::StateOf(const GameObject& object) {
  GroupState state;
  Accumulate(object, state);
  return state;
}

}  // namespace mk
