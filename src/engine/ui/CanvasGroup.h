#pragma once
// An opacity group: fades a whole panel and switches its controls and hit
// testing off together. Nested groups multiply their alpha and combine
// their flags (a child group cannot re-enable what a parent disabled,
// unless it ignores its parents).
#include "engine/Component.h"
#include "engine/content/Fields.h"

namespace mk {

class GameObject;

// What the groups around an element amount to.
struct GroupState {
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;  // false: the element lets touches through to what lies below
};

class CanvasGroup : public Component {
 public:
  float alpha = 1.f;
  bool interactable = true;
  // An element takes touches only when every group around it blocks
  // raycasts; alpha plays no part (an invisible panel still catches them).
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  // Folds the live groups on `object` into `state` (its parents' state).
  static void Apply(const GameObject& object, GroupState& state);
  // The groups from the root canvas down to `object`, itself included.
  static GroupState StateOf(const GameObject& object);

  static void Describe(Fields<CanvasGroup>& f);
};

}  // namespace mk
