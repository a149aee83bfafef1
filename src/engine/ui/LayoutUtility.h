#pragma once
// The layout sizes of an object, combined from its layout elements (text,
// image, layout group, LayoutElement overrides), and the bottom-up pass
// that brings layout groups' own sizes up to date.
#include "engine/ui/RectTransform.h"

namespace mk {

class GameObject;

struct LayoutSizes {
  float min = 0.f;
  float preferred = 0.f;  // never below min
  float flexible = 0.f;   // share of the space left over once every preferred size is met
};

namespace LayoutUtility {

LayoutSizes GetSizes(GameObject& object, Axis axis);
float GetMinSize(GameObject& object, Axis axis);
float GetPreferredSize(GameObject& object, Axis axis);
float GetFlexibleSize(GameObject& object, Axis axis);
// A live LayoutElement with ignoreLayout takes the object out of its parent's group.
bool IgnoresLayout(const GameObject& object);

// Recomputes the own sizes of every live layout group under `root` (itself
// included), children first, as a group's sizes are made of its children's.
void CalculateInputs(GameObject& root, Axis axis);

// While a canvas runs its layout the inputs are already fresh; controllers
// called directly (outside it) recompute them for their own subtree first.
bool inLayoutPass();
class PassScope {
 public:
  PassScope();
  ~PassScope();
  PassScope(const PassScope&) = delete;
  PassScope& operator=(const PassScope&) = delete;
};

}  // namespace LayoutUtility
}  // namespace mk
