#pragma once
// The hook through which the UI canvas takes part in pointer routing: a
// press is offered to the UI raycasters before the world's colliders, and a
// UI hit wins even when it has no handler (a panel blocks what lies behind).
#include <cstdint>
#include <glm/vec2.hpp>

namespace mk {

class GameObject;

// Names one UI raycaster or pointer sink registration with Input; 0 is none.
using UiHookId = uint64_t;

struct UiRaycastHit {
  GameObject* object = nullptr;
  // Between raycasters the higher order wins; on a tie the later registered.
  int sortingOrder = 0;
};

class IUiRaycaster {
 public:
  virtual ~IUiRaycaster() = default;
  // The topmost element under `screenPosition` (pixels, origin bottom-left)
  // that takes raycasts, skipping elements under opacity groups that do not
  // block raycasts. Returns false for no hit.
  virtual bool Raycast(glm::vec2 screenPosition, UiRaycastHit& hit) = 0;
};

}  // namespace mk
