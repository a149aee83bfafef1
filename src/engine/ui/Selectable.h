#pragma once
// Base of the controls (buttons, switches, sliders): the interactable
// flag, the colour transition on a target graphic, and the pressed state.
#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/content/Fields.h"

namespace mk {

class Graphic;

enum class SelectableTransition { None = 0, ColorTint = 1 };

// Tints by state; they multiply the target graphic's own colour.
struct ColorBlock {
  glm::vec4 normalColor{1.f, 1.f, 1.f, 1.f};
  glm::vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.f};
  glm::vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  float colorMultiplier = 1.f;

  static void Describe(Fields<ColorBlock>& f);
};

class Selectable : public Component {
 public:
  bool interactable = true;
  SelectableTransition transition = SelectableTransition::ColorTint;
  // Empty: the first graphic of the same object (use transition None for no tint).
  Ref<Graphic> targetGraphic;
  ColorBlock colors;

  // Own flag on, active and enabled, and every opacity group around it interactable.
  bool IsInteractable() const;
  // Pressed and the pointer still over it.
  bool isPressed() const { return pointerDown_ && pointerInside_ && IsInteractable(); }
  // Applies the tint of the current state; the canvas calls it every layout pass.
  void UpdateTransition();

  static void Describe(Fields<Selectable>& f);

 protected:
  void Awake() override;
  void OnDisable() override;

  // Pressed-state bookkeeping for the handlers of derived controls.
  void SetPointerDown(bool down);
  void SetPointerInside(bool inside);

 private:
  bool pointerDown_ = false;
  bool pointerInside_ = false;
};

}  // namespace mk
