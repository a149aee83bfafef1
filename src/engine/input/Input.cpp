#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/input/UiPointerSink.h"
#include "engine/input/UiRaycaster.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"

namespace mk {

namespace {

template <class Hook>
struct HookEntry {
  UiHookId id;
  Hook* hook;
  std::shared_ptr<LifeToken> owner;  // null: lasts until removed

  bool live() const { return !owner || owner->target; }
};

template <class Hook>
UiHookId AddHook(std::vector<HookEntry<Hook>>& list, UiHookId id, Hook& hook, const Object* owner) {
  std::erase_if(list, [](const HookEntry<Hook>& e) { return !e.live(); });
  list.push_back({id, &hook, owner ? owner->Life() : nullptr});
  return id;
}

// The first object from `start` up through its parents with a live component of kind H.
template <class H>
GameObject* FindHandlerObject(GameObject* start) {
  for (GameObject* o = start; o; o = o->parentObject())
    for (auto& c : o->components())
      if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return o;
  return nullptr;
}

}  // namespace

// An engine's side of input: its Input, if one is installed, and the UI hit
// areas registered with it.
struct InputSlot : EngineModule {
  explicit InputSlot(Engine& engine) {
    engine.AddSystem(FramePhase::PlatformEvents, [&engine] {
      if (InputSlot* slot = engine.FindModule<InputSlot>(); slot && slot->input) slot->input->Poll();
    });
  }
  ~InputSlot() override {
    if (input) input->engine_ = nullptr;
  }
  Input* input = nullptr;
  std::vector<HookEntry<IUiRaycaster>> raycasters;
  std::vector<HookEntry<IUiPointerSink>> sinks;
  UiHookId nextId = 1;
  std::vector<Collider2D*> hits;  // reused by every probe
};

Input::Input() {
  // Both directions off: SDL would otherwise turn each touch into a mouse
  // press too (or the reverse), and the pointer would see every press twice.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // On a phone the back key is the game's: without this SDL's activity closes itself on it.
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
}

Input::~Input() { Uninstall(); }

Input* Input::Current() {
  const InputSlot* slot = Engine::FindCurrentModule<InputSlot>();
  return slot ? slot->input : nullptr;
}

void Input::Install(Engine& engine) {
  if (engine_ == &engine) return;
  Uninstall();
  InputSlot& slot = engine.Module<InputSlot>();
  if (slot.input) slot.input->Uninstall();
  slot.input = this;
  engine_ = &engine;
}

void Input::Uninstall() {
  if (!engine_) return;
  if (InputSlot* slot = engine_->FindModule<InputSlot>(); slot && slot->input == this) slot->input = nullptr;
  engine_ = nullptr;
}

IUiPointerSink* Input::Sink(UiHookId id) const {
  const InputSlot* slot = engine_ && id ? engine_->FindModule<InputSlot>() : nullptr;
  if (!slot) return nullptr;
  for (const auto& e : slot->sinks)
    if (e.id == id) return e.live() ? e.hook : nullptr;
  return nullptr;
}

void Input::Poll() {
  downThisFrame_ = upThisFrame_ = movedThisFrame_ = draggedThisFrame_ = false;
  frameStartPosition_ = position_;
  if (SDL_WasInit(SDL_INIT_EVENTS)) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
  }
  // Events injected by handlers while this runs wait for the next frame.
  processing_.swap(queue_);
  for (const Queued& e : processing_) Apply(e);
  processing_.clear();
  if (held_ && !sink_ && !downThisFrame_ && !draggedThisFrame_) {
    draggedThisFrame_ = true;
    PointerEvent ev = MakeEvent({0.f, 0.f});
    Deliver<IDragHandler>(dragTarget_, "OnDrag", [&](IDragHandler& h) { h.OnDrag(ev); });
  }
}

glm::vec2 Input::WindowToScreen(float x, float y) const {
  const Renderer* renderer = engine_ ? Renderer::Of(*engine_) : nullptr;
  const float scale = renderer ? renderer->pixelsPerPoint() : 1.f;
  return {x * scale, static_cast<float>(Screen::height()) - y * scale};
}

void Input::HandleEvent(const SDL_Event& e) {
  Engine* engine = engine_;
  const glm::vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
  switch (e.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      if (engine) engine->RequestQuit();
      break;
    case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
    case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          if (engine) engine->SendApplicationFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          if (engine) engine->SendApplicationFocus(false);
          break;
        case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); break;
        case SDL_WINDOWEVENT_RESTORED: SetPaused(false); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:  // another display may have another density
          if (Renderer* r = engine ? Renderer::Of(*engine) : nullptr) r->RefreshOutputSize();
          break;
        default: break;
      }
      break;
    case SDL_KEYDOWN:
      // A phone's back key, or Escape on a desktop; a held key says it once.
      if (!e.key.repeat && engine &&
          (e.key.keysym.scancode == SDL_SCANCODE_AC_BACK || e.key.keysym.sym == SDLK_ESCAPE ||
           e.key.keysym.sym == SDLK_AC_BACK))
        engine->SendBackKey();
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Synthetic mouse events from touches would double every press.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      queue_.push_back({e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                        WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y)),
                        PointerSource::Mouse});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      queue_.push_back({PointerPhase::Move,
                        WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)),
                        PointerSource::Mouse});
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
      // Multi-touch is off: the first finger down is the pointer until it lifts.
      // Finger ids are numbered per touch device: a finger is known by both.
      const long long finger = static_cast<long long>(e.tfinger.fingerId);
      const long long device = static_cast<long long>(e.tfinger.touchId);
      if (e.type == SDL_FINGERDOWN) {
        if (hasFinger_) break;
        hasFinger_ = true;
        activeFinger_ = finger;
        activeTouch_ = device;
      } else if (!hasFinger_ || finger != activeFinger_ || device != activeTouch_) {
        break;
      }
      if (e.type == SDL_FINGERUP) hasFinger_ = false;
      // Finger coordinates are fractions of the window, top-left origin.
      const glm::vec2 p(e.tfinger.x * screen.x, (1.f - e.tfinger.y) * screen.y);
      const PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
      queue_.push_back({phase, p, PointerSource::Touch});
      break;
    }
    default: break;
  }
}

void Input::SetPaused(bool paused) {
  // A finger cannot stay down across the background, and its lift may never arrive.
  if (paused && held_) CancelPress();
  if (engine_) engine_->SendApplicationPause(paused);
}

void Input::InjectPointer(PointerPhase phase, glm::vec2 screenPosition, PointerSource source) {
  if (Input* input = Current()) input->queue_.push_back({phase, screenPosition, source});
}

void Input::Apply(const Queued& e) {
  switch (e.phase) {
    case PointerPhase::Down: Press(e); break;
    case PointerPhase::Move: Move(e); break;
    case PointerPhase::Up: Release(e); break;
  }
}

PointerEvent Input::MakeEvent(glm::vec2 delta) const {
  PointerEvent ev;
  ev.position = position_;
  ev.pressPosition = pressPosition_;
  ev.delta = delta;
  if (const Camera* cam = engine_ ? Camera::main(*engine_) : nullptr) ev.worldPosition = cam->ScreenToWorldPoint(glm::vec3(position_, 0.f));
  ev.pressed = pressed_;
  ev.pressedUi = pressedUi_;
  ev.source = source_;
  return ev;
}

template <class Handler, class Call>
void Input::Deliver(const Ref<GameObject>& target, const char* what, Call&& call) {
  GameObject* o = target.Get();
  if (!o || !o->activeInHierarchy()) return;
  // Handles first: a handler may destroy or disable the others.
  receivers_.clear();
  for (auto& c : o->components())
    if (c->isActiveAndEnabled() && dynamic_cast<Handler*>(c.get())) receivers_.emplace_back(c.get());
  for (size_t i = 0; i < receivers_.size(); ++i) {
    Component* c = receivers_[i].Get();
    if (!c || !c->isActiveAndEnabled()) continue;
    c->gameObject().scene().Guard(*c, what, [&] { call(*dynamic_cast<Handler*>(c)); });
  }
  receivers_.clear();
}

void Input::Press(const Queued& e) {
  if (held_) return;  // a second finger or button while pressed
  held_ = true;
  source_ = e.source;
  position_ = pressPosition_ = lastDragPosition_ = e.position;
  downThisFrame_ = true;
  beyondThreshold_ = false;

  if (!engine_) return;
  // By id: a sink may register or remove others while it takes the press.
  const InputSlot& slot = engine_->Module<InputSlot>();
  for (size_t i = 0; i < slot.sinks.size(); ++i) {
    const UiHookId id = slot.sinks[i].id;
    IUiPointerSink* sink = Sink(id);
    if (sink && sink->PointerDown(e.position)) {
      sink_ = id;
      pressedUi_ = true;
      return;
    }
  }

  PointerHit hit = RaycastIn(*engine_, e.position);
  pressed_ = hit.object;
  pressedUi_ = hit.ui;
  downTarget_ = FindHandlerObject<IPointerDownHandler>(hit.object);
  dragTarget_ = FindHandlerObject<IDragHandler>(hit.object);
  upTarget_ = FindHandlerObject<IPointerUpHandler>(hit.object);
  clickTarget_ = FindHandlerObject<IPointerClickHandler>(hit.object);

  PointerEvent ev = MakeEvent({0.f, 0.f});
  Deliver<IPointerDownHandler>(downTarget_, "OnPointerDown", [&](IPointerDownHandler& h) { h.OnPointerDown(ev); });
}

void Input::Move(const Queued& e) {
  if (held_ && e.source != source_) return;
  if (e.position == position_) return;
  position_ = e.position;
  movedThisFrame_ = true;
  if (!held_) return;  // hover: only the position changes
  if (glm::distance(position_, pressPosition_) > dragThreshold) beyondThreshold_ = true;
  if (sink_) {
    if (IUiPointerSink* sink = Sink(sink_)) sink->PointerMove(position_);
    return;
  }
  PointerEvent ev = MakeEvent(position_ - lastDragPosition_);
  lastDragPosition_ = position_;
  draggedThisFrame_ = true;
  Deliver<IDragHandler>(dragTarget_, "OnDrag", [&](IDragHandler& h) { h.OnDrag(ev); });
}

void Input::Release(const Queued& e) {
  if (!held_ || e.source != source_) return;
  if (e.position != position_) Move(e);  // the pointer moved on its way up
  held_ = false;
  upThisFrame_ = true;
  if (sink_) {
    if (IUiPointerSink* sink = Sink(sink_)) sink->PointerUp(position_);
    ClearPress();
    return;
  }

  PointerEvent ev = MakeEvent({0.f, 0.f});
  Deliver<IPointerUpHandler>(upTarget_, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(ev); });

  // A click needs the release over the same handler, and no drag taken over by someone else.
  GameObject* clickObject = clickTarget_.Get();
  const bool dragElsewhere = beyondThreshold_ && dragTarget_.Get() && dragTarget_.Get() != clickObject;
  if (clickObject && !dragElsewhere && engine_ &&
      FindHandlerObject<IPointerClickHandler>(RaycastIn(*engine_, position_).object) == clickObject)
    Deliver<IPointerClickHandler>(clickTarget_, "OnPointerClick",
                                  [&](IPointerClickHandler& h) { h.OnPointerClick(ev); });
  ClearPress();
}

void Input::CancelPress() {
  if (!held_) return;
  held_ = false;
  upThisFrame_ = true;
  if (sink_) {
    if (IUiPointerSink* sink = Sink(sink_)) sink->Cancel();
  } else {
    PointerEvent ev = MakeEvent({0.f, 0.f});
    Deliver<IPointerUpHandler>(upTarget_, "OnPointerUp", [&](IPointerUpHandler& h) { h.OnPointerUp(ev); });
  }
  ClearPress();
}

void Input::ClearPress() {
  sink_ = 0;
  pressed_ = downTarget_ = dragTarget_ = upTarget_ = clickTarget_ = nullptr;
  pressedUi_ = false;
}

PointerHit Input::Raycast(glm::vec2 screenPosition) {
  Engine* engine = Engine::Current();
  return engine ? RaycastIn(*engine, screenPosition) : PointerHit{};
}

PointerHit Input::RaycastIn(Engine& engine, glm::vec2 screenPosition) {
  InputSlot& slot = engine.Module<InputSlot>();
  // By index and with each entry checked: a hook may register or remove others.
  for (size_t i = 0; i < slot.sinks.size(); ++i)
    if (slot.sinks[i].live() && slot.sinks[i].hook->IsOverUi(screenPosition)) return {nullptr, nullptr, true};
  // UI first: the topmost element of the topmost canvas.
  UiRaycastHit best;
  bool haveUi = false;
  for (size_t i = 0; i < slot.raycasters.size(); ++i) {
    if (!slot.raycasters[i].live()) continue;
    UiRaycastHit h;
    if (slot.raycasters[i].hook->Raycast(screenPosition, h) && h.object &&
        (!haveUi || h.sortingOrder >= best.sortingOrder)) {
      best = h;
      haveUi = true;
    }
  }
  if (haveUi) return {best.object, nullptr, true};

  const Camera* cam = Camera::main(engine);
  if (!cam) return {};
  const glm::vec3 world = cam->ScreenToWorldPoint(glm::vec3(screenPosition, 0.f));
  std::vector<Collider2D*> hits;
  hits.swap(slot.hits);  // the probe below may not re-enter, but stay safe if it does
  Physics2D::OverlapPointNonAlloc(glm::vec2(world), hits);
  if (hits.empty()) return {};

  // Topmost as drawn: the sorting of the collider's sprite (its own, else
  // one below it), objects without one as Default order 0; among equals
  // the later in the scene, which is drawn last.
  const int defaultLayer = SortingLayers::IndexOf("Default");
  Collider2D* top = nullptr;
  int topLayer = 0, topOrder = 0;
  for (Collider2D* c : hits) {
    const Drawable* d = c->gameObject().GetComponentInChildren<Drawable>();
    const int layer = d ? d->sortingLayerIndex() : defaultLayer;
    const int order = d ? d->sortingOrder : 0;
    if (!top || layer > topLayer || (layer == topLayer && order >= topOrder)) {
      top = c;
      topLayer = layer;
      topOrder = order;
    }
  }
  PointerHit result{&top->gameObject(), top, false};
  hits.clear();
  hits.swap(slot.hits);
  return result;
}

bool Input::IsPointerOverUi() {
  const Input* input = Current();
  return input && input->engine_ && RaycastIn(*input->engine_, input->position_).ui;
}

bool Input::IsPressOnUi() {
  const Input* input = Current();
  return input && input->held_ && input->pressedUi_;
}

UiHookId Input::AddUiRaycaster(Engine& engine, IUiRaycaster& raycaster, const Object* owner) {
  InputSlot& slot = engine.Module<InputSlot>();
  return AddHook(slot.raycasters, slot.nextId++, raycaster, owner);
}

void Input::RemoveUiRaycaster(Engine& engine, UiHookId id) {
  if (InputSlot* slot = engine.FindModule<InputSlot>())
    std::erase_if(slot->raycasters, [id](const auto& e) { return e.id == id; });
}

UiHookId Input::AddUiPointerSink(Engine& engine, IUiPointerSink& sink, const Object* owner) {
  InputSlot& slot = engine.Module<InputSlot>();
  return AddHook(slot.sinks, slot.nextId++, sink, owner);
}

void Input::RemoveUiPointerSink(Engine& engine, UiHookId id) {
  // A press it holds then ends quietly: the press paths look the sink up by id.
  if (InputSlot* slot = engine.FindModule<InputSlot>())
    std::erase_if(slot->sinks, [id](const auto& e) { return e.id == id; });
}

bool Input::GetMouseButtonDown(int button) {
  const Input* input = Current();
  return button == 0 && input && input->downThisFrame_;
}
bool Input::GetMouseButton(int button) {
  const Input* input = Current();
  return button == 0 && input && input->held_;
}
bool Input::GetMouseButtonUp(int button) {
  const Input* input = Current();
  return button == 0 && input && input->upThisFrame_;
}

glm::vec3 Input::mousePosition() {
  const Input* input = Current();
  return input ? glm::vec3(input->position_, 0.f) : glm::vec3(0.f);
}

int Input::touchCount() {
  const Input* input = Current();
  return input && input->source_ == PointerSource::Touch && (input->held_ || input->upThisFrame_) ? 1 : 0;
}

Touch Input::GetTouch(int index) {
  Touch t;
  if (index != 0 || touchCount() == 0) return t;
  const Input* current = Current();
  t.fingerId = 0;
  t.position = current->position_;
  t.deltaPosition = current->position_ - current->frameStartPosition_;
  t.phase = current->downThisFrame_    ? TouchPhase::Began
            : current->upThisFrame_    ? TouchPhase::Ended
            : current->movedThisFrame_ ? TouchPhase::Moved
                                       : TouchPhase::Stationary;
  return t;
}

}  // namespace mk
