#pragma once
// A slider: a value between minValue and maxValue (0..1 by default), set by
// pressing or dragging along its track; a fill rectangle and a handle show
// it.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiPointerHandler.h"

namespace mk {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };

class Slider : public Selectable, public UiPointerHandler {
 public:
  Ref<RectTransform> fillRect;    // its anchors span the filled part of its parent
  Ref<RectTransform> handleRect;  // its anchors sit at the value in its parent
  SliderDirection direction = SliderDirection::LeftToRight;
  float minValue = 0.f;
  float maxValue = 1.f;
  bool wholeNumbers = false;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  // Clamped (and rounded with wholeNumbers); listeners hear a change.
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  // The value as 0..1 between minValue and maxValue.
  float normalizedValue() const;
  void SetNormalizedValue(float v);

  bool HandlesPress() const override { return true; }
  bool HandlesDrag() const override { return true; }
  bool UsesDragThreshold() const override { return false; }
  void OnPointerDown(const UiPointerEvent&) override;
  void OnPointerUp(const UiPointerEvent&) override;
  void OnDrag(const UiPointerEvent&) override;

  static void Describe(Fields<Slider>& f);

 protected:
  void Awake() override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void SetFromPointer(glm::vec2 screenPosition);
  Axis axis() const;
  bool reversed() const;

  float value_ = 0.f;
  // Where on the handle the press began, so the handle does not jump to the finger.
  glm::vec2 handleOffset_{0.f};
};

}  // namespace mk
