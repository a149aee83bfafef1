/*
 * Works out an object's layout sizes from its enabled components and measures whole subtrees of
 * layout groups. CalculateInputs goes down to the deepest children first, so each group adds up
 * totals that are already current, and the size getters then read those totals back through
 * ILayoutElement. PassScope raises a shared depth for its lifetime, by which LayoutGroup knows
 * that it need not measure for itself.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>
#include <climits>

#include "engine/GameObject.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

namespace mk::LayoutUtility {

namespace {

// A count rather than a flag, so the end of a nested scope does not end the outer pass.
int passDepth = 0;

// Preferred sizes of 64 at priority 0 and 100 at priority 1 give 100; if the second is -1 the
// result is 64. With no opinion at all it is 0.
float Property(GameObject& o, Axis axis, float (ILayoutElement::*get)(Axis)) {
  float value = 0.f;
  int best = INT_MIN;
  for (auto& c : o.components()) {
    if (!c->isActiveAndEnabled()) continue;
    auto* e = dynamic_cast<ILayoutElement*>(c.get());
    if (!e) continue;
    const int priority = e->layoutPriority();
    if (priority < best) continue;
    const float v = (e->*get)(axis);
    // Must come before best is raised, or a silent element of high priority would shut out lower
    // ones that have a value.
    if (v < 0.f) continue;  // no opinion
    if (priority > best) {
      best = priority;
      value = v;
    } else {
      value = std::max(value, v);
    }
  }
  return value;
}

void CalculateInputsIn(GameObject& o, Axis axis) {
  for (auto& child : o.children())
    if (child->IsAlive() && child->activeSelf()) CalculateInputsIn(*child, axis);
  for (auto& c : o.components())
    if (c->isActiveAndEnabled())
      if (auto* g = dynamic_cast<LayoutGroup*>(c.get())) g->CalculateLayoutInput(axis);
}

}  // namespace

float GetMinSize(GameObject& object, Axis axis) { return Property(object, axis, &ILayoutElement::LayoutMinSize); }

float GetPreferredSize(GameObject& object, Axis axis) {
  // Keeps the preferred size from falling below the minimum, even when they come from different
  // components.
  return std::max(GetMinSize(object, axis), Property(object, axis, &ILayoutElement::LayoutPreferredSize));
}

float GetFlexibleSize(GameObject& object, Axis axis) {
  return Property(object, axis, &ILayoutElement::LayoutFlexibleSize);
}

LayoutSizes GetSizes(GameObject& object, Axis axis) {
  LayoutSizes s;
  s.min = GetMinSize(object, axis);
  s.preferred = std::max(s.min, Property(object, axis, &ILayoutElement::LayoutPreferredSize));
  s.flexible = GetFlexibleSize(object, axis);
  return s;
}

bool IgnoresLayout(const GameObject& object) {
  // A disabled LayoutElement does not take its object out of layout.
  for (auto& c : object.components())
    if (c->isActiveAndEnabled())
      if (auto* e = dynamic_cast<LayoutElement*>(c.get()); e && e->ignoreLayout) return true;
  return false;
}

void CalculateInputs(GameObject& root, Axis axis) { CalculateInputsIn(root, axis); }

bool inLayoutPass() { return passDepth > 0; }
PassScope::PassScope() { ++passDepth; }
PassScope::~PassScope() { --passDepth; }

}  // namespace mk::LayoutUtility
