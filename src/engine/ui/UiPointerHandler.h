#pragma once
// What a UI component implements to receive the pointer from UiPointer. A
// press goes to the first component that handles presses on the touched
// element or its parents; a drag goes to the first that handles drags
// (a button inside a scroll area: the button gets the press, and the
// scroll area takes over once the finger moves past the drag threshold,
// which cancels the button's click).
#include <glm/vec2.hpp>

namespace mk {

class Graphic;

struct UiPointerEvent {
  glm::vec2 position{0.f};       // screen pixels, origin bottom-left
  glm::vec2 delta{0.f};          // since the previous event of this press
  glm::vec2 pressPosition{0.f};  // where the press began
  Graphic* hit = nullptr;        // the graphic under the pointer now; valid during the call
};

class UiPointerHandler {
 public:
  virtual ~UiPointerHandler() = default;

  virtual bool HandlesPress() const { return false; }
  virtual bool HandlesDrag() const { return false; }
  // False: the drag begins with the first move, not after the threshold (a slider).
  virtual bool UsesDragThreshold() const { return true; }

  virtual void OnPointerDown(const UiPointerEvent&) {}
  virtual void OnPointerUp(const UiPointerEvent&) {}
  // A release over the same handler that was pressed, with no drag taken over in between.
  virtual void OnPointerClick(const UiPointerEvent&) {}
  // While pressed: the pointer left or came back over the pressed handler.
  virtual void OnPointerExit(const UiPointerEvent&) {}
  virtual void OnPointerEnter(const UiPointerEvent&) {}

  virtual void OnBeginDrag(const UiPointerEvent&) {}
  virtual void OnDrag(const UiPointerEvent&) {}
  virtual void OnEndDrag(const UiPointerEvent&) {}
};

}  // namespace mk
