#pragma once
// The hook for a UI toolkit that dispatches the pointer itself (its own
// handlers, drag threshold, enter and exit): Input offers every press to
// the sinks first, and a press a sink takes belongs to it to the end, so
// nothing of it reaches UI raycasters or the world's colliders.
#include <glm/vec2.hpp>

namespace mk {

class IUiPointerSink {
 public:
  virtual ~IUiPointerSink() = default;
  // True when the UI takes this press (a touchable element lies under it).
  virtual bool PointerDown(glm::vec2 screenPosition) = 0;
  // Only for presses this sink took; positions in screen pixels, origin bottom-left.
  virtual void PointerMove(glm::vec2 screenPosition) = 0;
  virtual void PointerUp(glm::vec2 screenPosition) = 0;
  // The press ends without a click (the app went to the background).
  virtual void Cancel() = 0;
  // Whether a press here would be taken; for Input::Raycast and IsPointerOverUi.
  virtual bool IsOverUi(glm::vec2 screenPosition) = 0;
};

}  // namespace mk
