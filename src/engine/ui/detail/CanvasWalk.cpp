#include "engine/ui/detail/CanvasWalk.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/GameObject.h"
#include "engine/render/Screen.h"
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

namespace {

// A control the player can press: its touch area may be wider than its picture.
bool IsControl(const GameObject& o) {
  for (auto& c : o.components())
    if (auto* s = dynamic_cast<Selectable*>(c.get()); s && s->isActiveAndEnabled() && s->IsInteractable()) return true;
  return false;
}

// `r` widened about its centre so that neither side is shorter than
// `minPixels` on screen, as a phone's touch delegate widens a small button.
// Unchanged when it is wide enough already.
Rect TouchArea(const glm::mat4& toScreen, const Rect& r, float minPixels) {
  const float sx = glm::length(glm::vec2(toScreen[0])), sy = glm::length(glm::vec2(toScreen[1]));
  if (!(sx > 0.f) || !(sy > 0.f)) return r;
  const float w = std::max(r.width, minPixels / sx), h = std::max(r.height, minPixels / sy);
  if (w == r.width && h == r.height) return r;
  const glm::vec2 c = r.center();
  return {c.x - 0.5f * w, c.y - 0.5f * h, w, h};
}

}  // namespace

Graphic* RaycastCanvas(Canvas& canvas, glm::vec2 screenPoint) {
  // The topmost picture under the point wins, unless a small control's
  // widened area, drawn above it, covers the point: then the control does.
  // Two small controls side by side meet at their pictures' edges: the
  // picture under the finger beats the neighbour's widened area.
  const float minTouch = Screen::MinTouchPixels();
  Graphic* exact = nullptr;
  bool exactIsSmallControl = false;
  Graphic* widened = nullptr;  // drawn above `exact`
  auto test = [&](GameObject& o, const WalkState& s) {
    if (!s.group.blocksRaycasts) return;
    if (s.hasClip && !s.clip.Contains(screenPoint)) return;
    for (auto& c : o.components()) {
      if (!c->isActiveAndEnabled()) continue;
      auto* g = dynamic_cast<Graphic*>(c.get());
      if (!g || !g->raycastTarget) continue;
      auto local = InverseTransformPoint2D(s.toScreen, screenPoint);
      if (!local) continue;
      const bool control = IsControl(o);
      const Rect drawn = g->rectTransform().rect();
      const Rect area = control ? TouchArea(s.toScreen, drawn, minTouch) : drawn;
      const bool small = control && area != drawn;
      if (g->RaycastLocal(*local)) {  // later in draw order is on top
        exact = g;
        exactIsSmallControl = small;
        widened = nullptr;
      } else if (small && area.Contains(*local)) {
        widened = g;
      }
    }
  };
  WalkCanvas(canvas, test);
  if (widened && !exactIsSmallControl) return widened;
  return exact;
}

}  // namespace mk::detail
