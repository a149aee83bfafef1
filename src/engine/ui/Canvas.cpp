/*
 * Tracks the enabled canvases of each engine and turns the root ones into draw commands, pointer
 * hits and updated layouts. OnEnable and OnDisable maintain the list, and RootCanvases filters and
 * sorts it afresh on every call. Drawing, raycasting and forced updates share one order:
 * PlaceOnScreen first, because layout depends on the current screen size, then RunLayout, and then
 * the walk over the tree. The root list, draw commands and layout lists are reused buffers, so a
 * reference to one holds only until its next rebuild.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/content/Describe.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/CanvasWalk.h"

namespace mk {

namespace {
// An engine's enabled canvases in the order they were enabled (dead entries
// are dropped on use), and the lists its walks reuse.
struct CanvasList : EngineModule {
  std::vector<Ref<Canvas>> enabled;
  std::vector<Canvas*> roots;
  std::vector<Canvas*> snapshot;
};

CanvasList* ListOf(const Canvas& c) {
  Engine* e = c.gameObject().scene().engine();
  return e ? &e->Module<CanvasList>() : nullptr;
}

// A stable copy of the root list for walks that might re-enter RootCanvases;
// the buffer goes back to the engine afterwards so a steady UI allocates nothing.
template <class Visit>
void ForEachRoot(Engine& engine, Visit&& visit) {
  CanvasList& list = engine.Module<CanvasList>();
  std::vector<Canvas*> roots;
  // Taking the buffer leaves the shared one empty, so a nested walk fills its own vector instead
  // of overwriting the one being iterated here.
  roots.swap(list.snapshot);
  roots.assign(Canvas::RootCanvases(engine).begin(), Canvas::RootCanvases(engine).end());
  for (Canvas* c : roots) visit(*c);
  roots.clear();
  engine.Module<CanvasList>().snapshot.swap(roots);
}
}  // namespace

void Canvas::Describe(Fields<Canvas>& f) { f.Field("sortingOrder", &Canvas::sortingOrder); }

void Canvas::Awake() {
  // PlaceOnScreen sets anchors and size only on an existing RectTransform, so it has to be added
  // first.
  if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
  PlaceOnScreen();
}

void Canvas::OnEnable() {
  // Appending keeps the enable order that breaks ties in sortingOrder; a canvas disabled and
  // enabled again moves behind its equals in the list and so draws over them.
  if (CanvasList* list = ListOf(*this)) list->enabled.emplace_back(this);
  PlaceOnScreen();
}

void Canvas::OnDisable() {
  Engine* e = gameObject().scene().engine();
  if (CanvasList* list = e ? e->FindModule<CanvasList>() : nullptr)
    std::erase_if(list->enabled, [this](const Ref<Canvas>& r) { return !r || r.Get() == this; });
}

glm::vec2 Canvas::screenSize() const {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

float Canvas::scaleFactor() const {
  const CanvasScaler* scaler = gameObject().GetComponent<CanvasScaler>();
  if (!scaler || !scaler->enabled()) return 1.f;
  float s = scaler->ScaleFor(screenSize());
  // size() divides by this value, so a zero or negative scale falls back to 1.
  return s > 0.f ? s : 1.f;
}

glm::vec2 Canvas::size() const { return screenSize() / scaleFactor(); }

Rect Canvas::rect() const {
  glm::vec2 s = size();
  return {-0.5f * s.x, -0.5f * s.y, s.x, s.y};
}

glm::mat4 Canvas::CanvasToScreenMatrix() const {
  glm::vec2 half = screenSize() * 0.5f;
  float s = scaleFactor();
  // The scale applies before the translation: on a 1080 x 1920 screen at scale 2, canvas point
  // (100, 0) becomes (200, 0), then (740, 960).
  return glm::scale(glm::translate(glm::mat4(1.f), glm::vec3(half, 0.f)), glm::vec3(s, s, 1.f));
}

bool Canvas::isRootCanvas() const {
  for (GameObject* p = gameObject().parentObject(); p; p = p->parentObject())
    if (const Canvas* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
  return true;
}

// Keeps climbing after a match, so the outermost enabled canvas wins; disabled ones are passed
// over, and without any enabled ancestor the result is this canvas.
Canvas* Canvas::rootCanvas() {
  Canvas* root = this;
  for (GameObject* p = gameObject().parentObject(); p; p = p->parentObject())
    if (Canvas* c = p->GetComponent<Canvas>(); c && c->enabled()) root = c;
  return root;
}

void Canvas::PlaceOnScreen() {
  // A nested canvas is positioned by its parent's layout, so its transform must not be overwritten
  // here.
  if (!isRootCanvas()) return;
  // The transform mirrors the canvas's place so that world positions of UI
  // elements read as screen pixels, as game code expects of an overlay.
  glm::vec2 half = screenSize() * 0.5f;
  float s = scaleFactor();
  Transform& t = transform();
  t.SetLocalPosition({half.x, half.y, 0.f});
  t.SetLocalRotation(0.f);
  t.SetLocalScale({s, s, 1.f});
  if (RectTransform* rt = gameObject().GetComponent<RectTransform>()) {
    rt->anchorMin = rt->anchorMax = glm::vec2(0.f);
    rt->pivot = glm::vec2(0.5f);
    rt->anchoredPosition = glm::vec2(0.f);
    // The size is in canvas units because the local scale already brings it to pixels: 1080 pixels
    // at scale 2 is 540 units.
    rt->sizeDelta = size();
  }
}

void Canvas::RunLayout() {
  // Local lists: a layout callback could lay out this canvas again.
  std::vector<ILayoutController*> controllers;
  std::vector<Selectable*> selectables;
  controllers.swap(layoutControllers_);
  selectables.swap(layoutSelectables_);
  detail::RunLayout(*this, controllers, selectables);
  controllers.clear();
  selectables.clear();
  // The lists go back emptied but with their capacity, so no component pointer outlives the pass.
  controllers.swap(layoutControllers_);
  selectables.swap(layoutSelectables_);
}

void Canvas::UpdateLayout() {
  PlaceOnScreen();
  RunLayout();
  detail::SyncTransforms(*this);
}

const std::vector<UiDrawCommand>& Canvas::BuildDrawCommands() {
  PlaceOnScreen();
  RunLayout();
  commands_.clear();
  detail::DrawCanvas(*this, commands_);
  return commands_;
}

Graphic* Canvas::Raycast(glm::vec2 screenPoint) {
  PlaceOnScreen();
  RunLayout();
  return detail::RaycastCanvas(*this, screenPoint);
}

const std::vector<Canvas*>& Canvas::RootCanvases() {
  static const std::vector<Canvas*> kNone;
  Engine* e = Engine::Current();
  return e ? RootCanvases(*e) : kNone;
}

// Filtering out nested canvases here keeps them from being drawn twice. The stable sort preserves
// enable order among equals: A, B, C with orders 1, 0, 1 come out as B, A, C.
const std::vector<Canvas*>& Canvas::RootCanvases(Engine& engine) {
  CanvasList& list = engine.Module<CanvasList>();
  auto& roots = list.roots;
  roots.clear();
  auto& enabled = list.enabled;
  std::erase_if(enabled, [](const Ref<Canvas>& r) { return !r; });
  for (auto& r : enabled)
    if (r->isActiveAndEnabled() && r->isRootCanvas()) roots.push_back(r.Get());
  std::stable_sort(roots.begin(), roots.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  return roots;
}

Graphic* Canvas::RaycastAll(glm::vec2 screenPoint) {
  const auto& roots = RootCanvases();
  // Goes through the draw order backwards, so a lower canvas is asked only when those drawn over
  // it return null.
  for (auto it = roots.rbegin(); it != roots.rend(); ++it)
    if (Graphic* g = (*it)->Raycast(screenPoint)) return g;
  return nullptr;
}

void Canvas::BuildAllDrawCommands(Engine& engine, std::vector<UiDrawCommand>& out) {
  ForEachRoot(engine, [&](Canvas& c) {
    const auto& commands = c.BuildDrawCommands();
    // Copies the commands only; what they point to still belongs to the canvas and lasts until its
    // next BuildDrawCommands.
    out.insert(out.end(), commands.begin(), commands.end());
  });
}

void Canvas::ForceUpdateCanvases() {
  if (Engine* e = Engine::Current()) ForEachRoot(*e, [](Canvas& c) { c.UpdateLayout(); });
}

}  // namespace mk
