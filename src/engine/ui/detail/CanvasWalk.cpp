#include "engine/ui/detail/CanvasWalk.h"

#include <glm/mat4x4.hpp>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDrawContext.h"
#include "engine/ui/detail/UiMath.h"

namespace mk::detail {

namespace {

struct WalkState {
  glm::mat4 toScreen{1.f};
  GroupState group;
  bool hasClip = false;
  Rect clip;
};

template <class T>
T* LiveComponent(const GameObject& o) {
  for (auto& c : o.components())
    if (c->isActiveAndEnabled())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

bool Walkable(const GameObject& child) { return child.IsAlive() && child.activeSelf(); }

// Pre-order over the active tree with each object's screen matrix, groups and mask.
template <class Visit>
void Walk(Canvas& canvas, GameObject& o, const WalkState& parent, bool isRoot, Visit& visit) {
  WalkState s = parent;
  RectTransform* rt = o.GetComponent<RectTransform>();
  if (isRoot) {
    s.toScreen = canvas.CanvasToScreenMatrix();
  } else {
    if (rt) rt->SyncTransform();
    s.toScreen = parent.toScreen * o.transform().LocalMatrix();
  }
  CanvasGroup::Apply(o, s.group);
  if (rt && LiveComponent<RectMask2D>(o)) {
    Rect mask = ScreenBounds(s.toScreen, rt->rect());
    s.clip = s.hasClip ? s.clip.Intersect(mask) : mask;
    s.hasClip = true;
  }
  visit(o, s);
  for (auto& child : o.children())
    if (Walkable(*child)) Walk(canvas, *child, s, false, visit);
}

template <class Visit>
void WalkCanvas(Canvas& canvas, Visit& visit) {
  WalkState root;
  Walk(canvas, canvas.gameObject(), root, true, visit);
}

// Objects only, no matrices: gathering the layout controllers.
template <class Visit>
void Collect(GameObject& o, Visit& visit) {
  visit(o);
  for (auto& child : o.children())
    if (Walkable(*child)) Collect(*child, visit);
}

}  // namespace

void RunLayout(Canvas& canvas, std::vector<ILayoutController*>& ctrl, std::vector<Selectable*>& sel) {
  auto gather = [&](GameObject& o) {
    for (auto& c : o.components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* lc = dynamic_cast<ILayoutController*>(c.get())) ctrl.push_back(lc);
      if (auto* s = dynamic_cast<Selectable*>(c.get())) sel.push_back(s);
    }
  };
  Collect(canvas.gameObject(), gather);
  {
    LayoutUtility::PassScope pass;
    LayoutUtility::CalculateInputs(canvas.gameObject(), Axis::Horizontal);
    for (auto* lc : ctrl) lc->SetLayoutHorizontal();
    // Heights of wrapped text depend on the widths just set.
    LayoutUtility::CalculateInputs(canvas.gameObject(), Axis::Vertical);
    for (auto* lc : ctrl) lc->SetLayoutVertical();
  }
  for (auto* s : sel) s->UpdateTransition();
}

void SyncTransforms(Canvas& canvas) {
  auto nothing = [](GameObject&, const WalkState&) {};
  WalkCanvas(canvas, nothing);
}

void DrawCanvas(Canvas& canvas, std::vector<UiDrawCommand>& out) {
  UiDrawContext ctx;
  ctx.out = &out;
  ctx.canvasScale = canvas.scaleFactor();
  auto draw = [&](GameObject& o, const WalkState& s) {
    for (auto& c : o.components()) {
      if (!c->isActiveAndEnabled()) continue;
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g) continue;
      ctx.toScreen = s.toScreen;
      ctx.groupAlpha = s.group.alpha;
      ctx.hasClip = s.hasClip;
      ctx.clip = s.clip;
      g->AppendDrawCommands(ctx);
    }
  };
  WalkCanvas(canvas, draw);
}

Graphic* RaycastCanvas(Canvas& canvas, glm::vec2 screenPoint) {
  Graphic* hit = nullptr;
  auto test = [&](GameObject& o, const WalkState& s) {
    if (!s.group.blocksRaycasts) return;
    if (s.hasClip && !s.clip.Contains(screenPoint)) return;
    for (auto& c : o.components()) {
      if (!c->isActiveAndEnabled()) continue;
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || !g->raycastTarget) continue;
      auto local = InverseTransformPoint2D(s.toScreen, screenPoint);
      if (local && g->RaycastLocal(*local)) hit = g;  // later in draw order is on top
    }
  };
  WalkCanvas(canvas, test);
  return hit;
}

}  // namespace mk::detail
