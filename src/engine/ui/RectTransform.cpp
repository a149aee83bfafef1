/*
 * Turns anchors, pivot, size delta and anchored position into a rectangle, a position in the
 * parent and screen coordinates. Sizes are resolved upwards: rect() asks the parent's rect() until
 * a root canvas or an element without a parent rectangle ends the chain. SyncTransform carries the
 * result into the Transform, and LocalToScreenMatrix syncs the elements it passes on its way up,
 * so corners and hit tests need no sync beforehand.
 */
#include "engine/ui/RectTransform.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/content/Describe.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/detail/UiMath.h"

namespace mk {

void RectTransform::Describe(Fields<RectTransform>& f) {
  f.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("anchoredPosition", &RectTransform::anchoredPosition)
      .Field("sizeDelta", &RectTransform::sizeDelta)
      .Field("pivot", &RectTransform::pivot);
}

const RectTransform::Links& RectTransform::links() const {
  const uint64_t version = gameObject().scene().version();
  // One being destroyed is gone for the lookups before the tree says so.
  auto gone = [](const Component* c) { return c && !GameObject::IsLiveComponent(*c); };
  if (links_.version != version || gone(links_.parent) || gone(links_.canvas)) {
    GameObject* p = gameObject().parentObject();
    links_ = {version, p ? p->GetComponent<RectTransform>() : nullptr, gameObject().GetComponent<Canvas>()};
  }
  return links_;
}

bool RectTransform::IsCanvasRoot() const {
  const Canvas* c = links().canvas;
  return c && c->isRootCanvas();
}

RectTransform* RectTransform::parentRect() const { return links().parent; }

Canvas* RectTransform::canvas() const {
  Canvas* found = nullptr;
  // The walk does not stop at the first hit but runs to the top, so the outermost canvas wins over
  // nested ones.
  for (GameObject* o = &gameObject(); o; o = o->parentObject())
    if (Canvas* c = o->GetComponent<Canvas>()) found = c;
  return found;
}

Rect RectTransform::rect() const {
  if (const Canvas* c = links().canvas; c && c->isRootCanvas()) return c->rect();
  glm::vec2 parentSize(0.f);
  if (const RectTransform* p = parentRect()) parentSize = p->rect().size();
  // With a parent 400 wide, anchors at 0.25 and 0.75 and a sizeDelta of 20, the width is 400 * 0.5
  // + 20 = 220; a pivot of 0.5 then puts x at -110.
  glm::vec2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void RectTransform::SetOffsetMin(glm::vec2 v) {
  glm::vec2 change = v - offsetMin();
  // Shrinking by the change and shifting by its (1 - pivot) share leaves offsetMax where it was,
  // so only the lower-left corner moves.
  sizeDelta -= change;
  anchoredPosition += change * (glm::vec2(1.f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 v) {
  glm::vec2 change = v - offsetMax();
  // The mirror case: growing by the change and shifting by its pivot share keeps offsetMin in
  // place.
  sizeDelta += change;
  anchoredPosition += change * pivot;
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  int i = static_cast<int>(axis);
  float parentSize = 0.f;
  if (const RectTransform* p = parentRect()) parentSize = p->rect().size()[i];
  // The size formula of rect() solved for sizeDelta. The anchored position is untouched, so the
  // rectangle grows or shrinks around its pivot.
  sizeDelta[i] = size - parentSize * (anchorMax[i] - anchorMin[i]);
}

glm::vec2 RectTransform::LayoutLocalPosition() const {
  glm::vec2 parentMin(0.f), parentSize(0.f);
  if (const RectTransform* p = parentRect()) {
    Rect pr = p->rect();
    parentMin = pr.min();
    parentSize = pr.size();
  }
  glm::vec2 anchorReference = parentMin + parentSize * (anchorMin + (anchorMax - anchorMin) * pivot);
  return anchorReference + anchoredPosition;
}

void RectTransform::SyncTransform() {
  if (IsCanvasRoot()) return;  // the canvas places itself on the screen
  Transform& t = transform();
  glm::vec3 local = t.localPosition();
  glm::vec2 current(local.x, local.y);
  // A differing position counts as a direct move only while anchoredPosition is as last written;
  // if both changed, the layout fields win and the move is overwritten.
  if (synced_ && anchoredPosition == writtenAnchored_ && current != writtenLocal_)
    anchoredPosition += current - writtenLocal_;
  glm::vec2 wanted = LayoutLocalPosition();
  if (current != wanted) t.SetLocalPosition({wanted.x, wanted.y, local.z});
  writtenLocal_ = wanted;
  writtenAnchored_ = anchoredPosition;
  synced_ = true;
}

glm::mat4 RectTransform::LocalToScreenMatrix() const {
  glm::mat4 m(1.f);
  for (GameObject* o = &gameObject(); o; o = o->parentObject()) {
    // The canvas matrix stands in for the root canvas's own transform, so the walk ends here and
    // nothing above it counts.
    if (Canvas* c = o->GetComponent<Canvas>(); c && c->isRootCanvas()) return c->CanvasToScreenMatrix() * m;
    // Reading corners refreshes the cached positions on the way up.
    if (RectTransform* rt = o->GetComponent<RectTransform>()) rt->SyncTransform();
    m = o->transform().LocalMatrix() * m;
  }
  return m;
}

std::array<glm::vec2, 4> RectTransform::ScreenCorners() const {
  glm::vec3 c[4];
  GetWorldCorners(c);
  return {glm::vec2(c[0]), glm::vec2(c[1]), glm::vec2(c[2]), glm::vec2(c[3])};
}

void RectTransform::GetWorldCorners(glm::vec3 corners[4]) const {
  glm::mat4 m = LocalToScreenMatrix();
  Rect r = rect();
  const glm::vec2 local[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  for (int i = 0; i < 4; ++i) corners[i] = glm::vec3(m * glm::vec4(local[i], 0.f, 1.f));
}

std::optional<glm::vec2> RectTransform::ScreenToLocal(glm::vec2 screenPoint) const {
  return detail::InverseTransformPoint2D(LocalToScreenMatrix(), screenPoint);
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screenPoint) const {
  auto local = ScreenToLocal(screenPoint);
  return local && rect().Contains(*local);
}

}  // namespace mk
