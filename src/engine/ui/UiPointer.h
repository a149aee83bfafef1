#pragma once
// The one pointer of the UI (mouse or first touch), in screen pixels with
// the origin bottom-left. Input calls these as events arrive; tests drive
// them directly. Each finds the topmost element over every root canvas
// and delivers press, drag, release and click to its handlers.
#include <glm/vec2.hpp>

namespace mk {

class Component;
class Graphic;

class UiPointer {
 public:
  // True when the press landed on the UI (a graphic that takes touches):
  // the world below must not receive it. A press that misses the UI is
  // not the UI's: its moves and release are ignored.
  static bool PointerDown(glm::vec2 screenPosition);
  // True while the current press belongs to the UI.
  static bool PointerMove(glm::vec2 screenPosition);
  static bool PointerUp(glm::vec2 screenPosition);
  // Ends a press without a click (the app lost focus, a second finger).
  static void Cancel();

  // Whether the UI would take a press here.
  static bool IsOverUi(glm::vec2 screenPosition);
  static bool isPressed();
  // The component that got the current press, and the one dragging; null when none.
  static Component* pressTarget();
  static Component* dragTarget();

  // Movement in screen pixels before a drag begins (10 by default).
  static float dragThreshold();
  static void SetDragThreshold(float pixels);
};

}  // namespace mk
