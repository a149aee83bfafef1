#pragma once
// One pointer from mouse and touch (multi-touch off: only the first finger
// counts), its per-frame state, and the routing of press, drag and release
// to the topmost hit. Polled at the engine's platform-events phase, which
// also turns window events into quit, focus and pause callbacks. Owned by
// the app or the test; one is current at a time. Main thread.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/input/PointerEvents.h"

union SDL_Event;

namespace mk {

class Collider2D;
class Component;
class Engine;
class GameObject;
class IUiPointerSink;
class IUiRaycaster;

enum class PointerPhase { Down, Move, Up };
enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.f};
  glm::vec2 deltaPosition{0.f};
  TouchPhase phase = TouchPhase::Stationary;
};

// What lies under a screen point, as a press would see it.
struct PointerHit {
  GameObject* object = nullptr;    // null for a hit of a UI pointer sink, which keeps its elements to itself
  Collider2D* collider = nullptr;  // set for world hits
  bool ui = false;
};

class Input {
 public:
  Input();
  ~Input();
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  static Input* Current();
  // Polls at the engine's platform-events phase; safe if this Input dies first.
  void Install(Engine& engine);
  // One platform-events phase: SDL events (when SDL's events are running),
  // then every queued pointer event in order, then the held-pointer drag.
  void Poll();
  // Feeds one SDL event (the app's own loop or tests): window events act at
  // once, pointer events are queued like injected ones.
  void HandleEvent(const SDL_Event& event);

  // Per-frame state, as game code reads it. Only button 0 (primary; the
  // left mouse button or the finger) exists. False or zero without an Input.
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  // Screen pixels, origin bottom-left, z = 0; the last known position.
  static glm::vec3 mousePosition();
  // 1 while a finger is down (and in the frame it lifts), else 0; the mouse is no touch.
  static int touchCount();
  static Touch GetTouch(int index);
  static constexpr bool multiTouchEnabled = false;

  // Queues a pointer event for the next platform-events phase, exactly as a
  // converted SDL event is queued. For tests and the autoplay bot.
  static void InjectPointer(PointerPhase phase, glm::vec2 screenPosition,
                            PointerSource source = PointerSource::Mouse);

  // What a press at `screenPosition` would hit: a UI pointer sink that would
  // take it, else the topmost UI element that takes raycasts, else the
  // topmost live collider through the main camera.
  static PointerHit Raycast(glm::vec2 screenPosition);
  static bool IsPointerOverUi();
  // The held press was taken by the UI (a canvas element, the book or a UI
  // pointer sink), wherever the pointer has moved since; false while not held.
  // Behaviours that read the raw pointer leave such a press to the UI.
  static bool IsPressOnUi();

  // The UI canvas registers its raycaster while active (process-wide, so a
  // canvas may register before any Input exists).
  static void AddUiRaycaster(IUiRaycaster* raycaster);
  static void RemoveUiRaycaster(IUiRaycaster* raycaster);
  // A UI toolkit with its own dispatch registers here instead (see UiPointerSink.h).
  static void AddUiPointerSink(IUiPointerSink* sink);
  static void RemoveUiPointerSink(IUiPointerSink* sink);

  // Pixels the pointer must move from the press before a drag cancels a click elsewhere.
  float dragThreshold = 10.f;

 private:
  struct Queued {
    PointerPhase phase;
    glm::vec2 position;
    PointerSource source;
  };
  template <class Handler, class Call>
  void Deliver(const Ref<GameObject>& target, const char* what, Call&& call);
  void Apply(const Queued& e);
  void Press(const Queued& e);
  void Move(const Queued& e);
  void Release(const Queued& e);
  // Ends the press without a click: a world press hears OnPointerUp, a sink Cancel.
  void CancelPress();
  void ClearPress();
  PointerEvent MakeEvent(glm::vec2 delta) const;
  glm::vec2 WindowToScreen(float x, float y) const;
  void SetPaused(bool paused);

  std::vector<Queued> queue_;
  std::vector<Queued> processing_;
  std::vector<Ref<Component>> receivers_;
  std::shared_ptr<int> life_;
  Input* previous_ = nullptr;

  // Pointer state.
  bool held_ = false;
  bool downThisFrame_ = false;
  bool upThisFrame_ = false;
  bool movedThisFrame_ = false;
  bool draggedThisFrame_ = false;
  PointerSource source_ = PointerSource::Mouse;
  glm::vec2 position_{0.f};
  glm::vec2 pressPosition_{0.f};
  glm::vec2 lastDragPosition_{0.f};
  glm::vec2 frameStartPosition_{0.f};
  bool beyondThreshold_ = false;
  bool hasFinger_ = false;
  long long activeFinger_ = 0;  // SDL finger id of the pointer's touch while hasFinger_
  bool paused_ = false;

  // The sink that took the current press, if one did.
  IUiPointerSink* sink_ = nullptr;
  // Press targets, resolved once at the press, one per kind of callback.
  Ref<GameObject> pressed_;
  bool pressedUi_ = false;
  Ref<GameObject> downTarget_;
  Ref<GameObject> dragTarget_;
  Ref<GameObject> upTarget_;
  Ref<GameObject> clickTarget_;
};

}  // namespace mk
