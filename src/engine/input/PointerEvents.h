#pragma once
// Pointer callbacks. A component receives them by also deriving from one
// of these interfaces. A press goes to the topmost hit (UI first, then 2D
// colliders); each kind of callback goes to the first object, from the hit
// object up through its parents, that has a live component handling that
// kind, and to every such component on it. The pressed objects keep
// receiving drag and release even when the pointer leaves them.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/Object.h"

namespace mk {

class GameObject;

enum class PointerSource { Mouse, Touch };

struct PointerEvent {
  glm::vec2 position{0.f};       // screen pixels, origin bottom-left
  glm::vec2 pressPosition{0.f};  // where the press began
  glm::vec2 delta{0.f};          // since the previous callback of this press
  // `position` through the main camera at depth 0 (its z is the camera's); (0, 0, 0) without a camera.
  glm::vec3 worldPosition{0.f};
  Ref<GameObject> pressed;  // the object the press hit
  bool pressedUi = false;   // the press hit a UI element
  PointerSource source = PointerSource::Mouse;
};

class IPointerDownHandler {
 public:
  virtual ~IPointerDownHandler() = default;
  virtual void OnPointerDown(const PointerEvent& e) = 0;
};

// Called for every pointer move while pressed, and once per frame while the
// pointer is held without moving (from the frame after the press), so a
// dragged thing follows the pointer even when the camera moves.
class IDragHandler {
 public:
  virtual ~IDragHandler() = default;
  virtual void OnDrag(const PointerEvent& e) = 0;
};

// On release, wherever the pointer is.
class IPointerUpHandler {
 public:
  virtual ~IPointerUpHandler() = default;
  virtual void OnPointerUp(const PointerEvent& e) = 0;
};

// On release over the object that was pressed, unless the press turned into
// a drag (moved beyond the drag threshold) handled by another object, as a
// button inside a scrolling list expects.
class IPointerClickHandler {
 public:
  virtual ~IPointerClickHandler() = default;
  virtual void OnPointerClick(const PointerEvent& e) = 0;
};

// All four, each doing nothing unless overridden.
class IPointerHandler : public IPointerDownHandler, public IDragHandler, public IPointerUpHandler,
                        public IPointerClickHandler {
 public:
  void OnPointerDown(const PointerEvent&) override {}
  void OnDrag(const PointerEvent&) override {}
  void OnPointerUp(const PointerEvent&) override {}
  void OnPointerClick(const PointerEvent&) override {}
};

}  // namespace mk
