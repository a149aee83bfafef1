#pragma once
// One pointer from mouse and touch (multi-touch off: only the first finger
// counts), its per-frame state, and the routing of press, drag and release
// to the topmost hit. Polled at the engine's platform-events phase, which
// also turns window events into quit, focus and pause callbacks and the
// back key (AC Back, Escape) into OnBackKey. Owned by
// the app or the test and installed on one engine; either may go first.
// Main thread.
#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/input/PointerEvents.h"
#include "engine/input/UiRaycaster.h"

union SDL_Event;

namespace mk {

class Collider2D;
class Component;
class Engine;
class GameObject;
class IUiPointerSink;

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

  // The Input installed on the current engine, or null.
  static Input* Current();
  // Becomes `engine`'s input: polled at its platform-events phase. Safe
  // whichever of the two dies first; installing on another engine leaves the first.
  void Install(Engine& engine);
  // One platform-events phase: SDL events (when SDL's events are running),
  // then every queued pointer event in order, then the held-pointer drag.
  void Poll();
  // Feeds one SDL event (the app's own loop or tests): window events act at
  // once, pointer events are queued like injected ones.
  void HandleEvent(const SDL_Event& event);

  // Per-frame state of the current engine's input, as game code reads it.
  // Only button 0 (primary; the left mouse button or the finger) exists.
  // False or zero without an Input.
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

  // UI hit areas register with an engine while active (so they may register
  // before any Input exists). A registration ends when it is removed by its
  // id or when its owner, if given, is destroyed; a press is remembered by
  // id, so a sink that goes and another made in its place never meet.
  static UiHookId AddUiRaycaster(Engine& engine, IUiRaycaster& raycaster, const Object* owner = nullptr);
  static void RemoveUiRaycaster(Engine& engine, UiHookId id);
  // A UI toolkit with its own dispatch registers here instead (see UiPointerSink.h).
  static UiHookId AddUiPointerSink(Engine& engine, IUiPointerSink& sink, const Object* owner = nullptr);
  static void RemoveUiPointerSink(Engine& engine, UiHookId id);

  // Pixels the pointer must move from the press before a drag cancels a click elsewhere.
  float dragThreshold = 10.f;

 private:
  friend struct InputSlot;
  struct Queued {
    PointerPhase phase;
    glm::vec2 position;
    PointerSource source;
  };
  static PointerHit RaycastIn(Engine& engine, glm::vec2 screenPosition);
  // The sink registration `id` while it lasts, else null.
  IUiPointerSink* Sink(UiHookId id) const;
  void Uninstall();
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
  // The engine it is installed on; that engine clears it if it goes first.
  Engine* engine_ = nullptr;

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
  long long activeTouch_ = 0;   // and the touch device it is on

  // The sink registration that took the current press, if one did.
  UiHookId sink_ = 0;
  // Press targets, resolved once at the press, one per kind of callback.
  Ref<GameObject> pressed_;
  bool pressedUi_ = false;
  Ref<GameObject> downTarget_;
  Ref<GameObject> dragTarget_;
  Ref<GameObject> upTarget_;
  Ref<GameObject> clickTarget_;
};

}  // namespace mk
