/*
 * Turns screen positions into handler callbacks, keeping the state of one press in an engine
 * module between calls. A press raycasts the canvases and picks a press target and a drag target,
 * which may be different components. Moves then begin and feed the drag and track whether the
 * pointer is still over the press target. A release or a cancel copies the state, clears it and
 * only then calls the handlers, so a callback can start a new press. Moves and releases do nothing
 * unless a press has landed on the UI first.
 */
#include "engine/ui/UiPointer.h"

#include <glm/geometric.hpp>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiPointerHandler.h"

namespace mk {

namespace {

struct PointerState {
  bool down = false;
  bool overUi = false;
  glm::vec2 pressPosition{0.f};
  glm::vec2 lastPosition{0.f};
  Ref<Component> press;
  // Only a candidate until `dragging` is set; the press alone does not start a drag.
  Ref<Component> drag;
  bool dragging = false;
  // Cleared when another component's drag takes the press over, so the release gives no click.
  bool eligibleForClick = false;
  // The last known answer to whether the pointer is over the press target; enter and exit are sent
  // only when it flips.
  bool inside = false;
};

// The UI pointer of one engine.
struct UiPointerModule : EngineModule {
  PointerState state;
  float threshold = 10.f;
};

UiPointerModule* Current() { return Engine::CurrentModule<UiPointerModule>(); }

UiPointerHandler* AsHandler(Component* c) { return c ? dynamic_cast<UiPointerHandler*>(c) : nullptr; }

// The first live component from the hit object up through its parents for which `wants` holds.
template <class Wants>
Component* FindHandler(Graphic* hit, Wants wants) {
  // Components of one object are tried in list order before its parent is. A null hit skips the
  // loop and gives null.
  for (GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parentObject())
    for (auto& c : o->components()) {
      if (!c->isActiveAndEnabled()) continue;
      if (auto* h = dynamic_cast<UiPointerHandler*>(c.get()); h && wants(*h)) return c.get();
    }
  return nullptr;
}

bool Presses(const UiPointerHandler& h) { return h.HandlesPress(); }
bool Drags(const UiPointerHandler& h) { return h.HandlesDrag(); }

// Compares objects, not graphics: a hit on a child, such as a button's label, still counts as
// inside the button.
bool IsWithin(Graphic* hit, const Component& target) {
  for (GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parentObject())
    if (o == &target.gameObject()) return true;
  return false;
}

// A throwing handler is logged with its component, as the engine does for
// lifecycle callbacks, and the pointer goes on.
template <class F>
void Call(const Ref<Component>& target, const char* what, F&& f) {
  // Resolved again for each callback, because an earlier one may have destroyed the target. An
  // empty target makes this a no-op, so callers need not check first.
  Component* c = target.Get();
  UiPointerHandler* h = AsHandler(c);
  if (!h) return;
  c->gameObject().scene().Guard(*c, what, [&] { f(*h); });
}

UiPointerEvent MakeEvent(const PointerState& state, glm::vec2 position, glm::vec2 delta, Graphic* hit) {
  UiPointerEvent e;
  e.position = position;
  e.delta = delta;
  e.pressPosition = state.pressPosition;
  e.hit = hit;
  return e;
}

void Move(UiPointerModule& m, glm::vec2 position) {
  PointerState& state = m.state;
  const float threshold = m.threshold;
  // Must be taken before lastPosition is overwritten, or every delta would be zero.
  const glm::vec2 delta = position - state.lastPosition;
  state.lastPosition = position;
  Graphic* hit = Canvas::RaycastAll(position);
  UiPointerEvent e = MakeEvent(state, position, delta, hit);
  if (!state.dragging && state.drag) {
    const UiPointerHandler* h = AsHandler(state.drag.Get());
    const float moved = glm::length(position - state.pressPosition);
    // With the threshold at 10, a press at (0, 0) moved to (6, 8) has length 10 and begins the
    // drag; (6, 7) does not. The distance is measured from the press, so slow small moves add up.
    // A handler without a threshold begins at any distance above zero.
    const bool begin = h && (h->UsesDragThreshold() ? moved >= threshold : moved > 0.f);
    if (begin) {
      state.dragging = true;
      // The drag takes the press over: the pressed control lets go without a click.
      if (state.press && state.press.Get() != state.drag.Get()) {
        Call(state.press, "OnPointerUp", [&](UiPointerHandler& p) { p.OnPointerUp(e); });
        // Emptied so that neither the enter and exit tracking below nor the release reaches this
        // control again. When one component handles both press and drag, it keeps its press and
        // can still get a click.
        state.press.Reset();
        state.eligibleForClick = false;
      }
      Call(state.drag, "OnBeginDrag", [&](UiPointerHandler& d) { d.OnBeginDrag(e); });
    }
  }
  // Also runs in the move that began the drag, so OnBeginDrag is followed at once by OnDrag with
  // the same event.
  if (state.dragging) Call(state.drag, "OnDrag", [&](UiPointerHandler& d) { d.OnDrag(e); });
  // Read after the drag callbacks: a press that was just taken over gets no OnPointerExit.
  if (Component* press = state.press.Get()) {
    const bool inside = IsWithin(hit, *press);
    if (inside != state.inside) {
      state.inside = inside;
      if (inside)
        Call(state.press, "OnPointerEnter", [&](UiPointerHandler& p) { p.OnPointerEnter(e); });
      else
        Call(state.press, "OnPointerExit", [&](UiPointerHandler& p) { p.OnPointerExit(e); });
    }
  }
}

}  // namespace

bool UiPointer::PointerDown(glm::vec2 screenPosition) {
  UiPointerModule* m = Current();
  if (!m) return false;
  if (m->state.down) Cancel();  // a press without a release before it
  PointerState& state = m->state;
  // Done before the raycast, so a press that misses the UI leaves `down` false and its moves and
  // release are ignored.
  state = PointerState{};
  Graphic* hit = Canvas::RaycastAll(screenPosition);
  if (!hit) return false;  // not the UI's press: moves and the release are not ours either
  state.down = true;
  state.overUi = hit != nullptr;
  state.pressPosition = state.lastPosition = screenPosition;
  state.press = Ref<Component>(FindHandler(hit, Presses));
  state.drag = Ref<Component>(FindHandler(hit, Drags));
  state.eligibleForClick = true;
  // The press target was found from the hit upwards, so the pointer starts inside it and no
  // OnPointerEnter follows the press.
  state.inside = static_cast<bool>(state.press);
  UiPointerEvent e = MakeEvent(state, screenPosition, glm::vec2(0.f), hit);
  Call(state.press, "OnPointerDown", [&](UiPointerHandler& p) { p.OnPointerDown(e); });
  return state.overUi;
}

bool UiPointer::PointerMove(glm::vec2 screenPosition) {
  UiPointerModule* m = Current();
  if (!m || !m->state.down) return false;
  Move(*m, screenPosition);
  // Read back from the module after the callbacks: if one of them cancelled the press, this is
  // false.
  return m->state.overUi;
}

bool UiPointer::PointerUp(glm::vec2 screenPosition) {
  UiPointerModule* m = Current();
  if (!m || !m->state.down) return false;
  PointerState& state = m->state;
  // A release at a new place counts as a last move, so it can still begin a drag and cost the
  // pressed control its click.
  if (screenPosition != state.lastPosition) Move(*m, screenPosition);
  Graphic* hit = Canvas::RaycastAll(screenPosition);
  // Built before the state is cleared, since it takes pressPosition from there.
  UiPointerEvent e = MakeEvent(state, screenPosition, glm::vec2(0.f), hit);
  // Taken first: the callbacks may press again or destroy what they touch.
  PointerState ended = state;
  state = PointerState{};
  if (ended.press) {
    Call(ended.press, "OnPointerUp", [&](UiPointerHandler& p) { p.OnPointerUp(e); });
    // The release must lead to the same press handler as the press did. `ended.press` is tested
    // again because OnPointerUp may have destroyed it.
    if (ended.eligibleForClick && ended.press && FindHandler(hit, Presses) == ended.press.Get())
      Call(ended.press, "OnPointerClick", [&](UiPointerHandler& p) { p.OnPointerClick(e); });
  }
  if (ended.dragging) Call(ended.drag, "OnEndDrag", [&](UiPointerHandler& d) { d.OnEndDrag(e); });
  return ended.overUi;
}

void UiPointer::Cancel() {
  UiPointerModule* m = Engine::FindCurrentModule<UiPointerModule>();
  if (!m || !m->state.down) return;
  PointerState ended = m->state;
  // Cleared before the callbacks, so a handler that calls Cancel again finds no press and returns.
  m->state = PointerState{};
  UiPointerEvent e;
  e.position = ended.lastPosition;
  e.pressPosition = ended.pressPosition;
  // The event carries the last known position, a zero delta and no hit. No click or exit is sent.
  Call(ended.press, "OnPointerUp", [&](UiPointerHandler& p) { p.OnPointerUp(e); });
  if (ended.dragging) Call(ended.drag, "OnEndDrag", [&](UiPointerHandler& d) { d.OnEndDrag(e); });
}

bool UiPointer::IsOverUi(glm::vec2 screenPosition) { return Canvas::RaycastAll(screenPosition) != nullptr; }

bool UiPointer::isPressed() {
  const UiPointerModule* m = Engine::FindCurrentModule<UiPointerModule>();
  return m && m->state.down;
}

// Null once a drag has taken the press over, even though isPressed still holds.
Component* UiPointer::pressTarget() {
  const UiPointerModule* m = Engine::FindCurrentModule<UiPointerModule>();
  return m ? m->state.press.Get() : nullptr;
}

Component* UiPointer::dragTarget() {
  const UiPointerModule* m = Engine::FindCurrentModule<UiPointerModule>();
  return m && m->state.dragging ? m->state.drag.Get() : nullptr;
}

float UiPointer::dragThreshold() {
  const UiPointerModule* m = Engine::FindCurrentModule<UiPointerModule>();
  // Matches the module's own default, so the answer is the same when there is no module yet.
  return m ? m->threshold : 10.f;
}

void UiPointer::SetDragThreshold(float pixels) {
  if (UiPointerModule* m = Current()) m->threshold = pixels;
}

}  // namespace mk
