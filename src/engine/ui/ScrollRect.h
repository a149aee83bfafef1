#pragma once
// A scroll area: the content rectangle moves inside the viewport under the
// finger, keeps moving with inertia after release and is held to the
// viewport's bounds (clamped, or elastic: it may overshoot and springs
// back). Runs on real time, so a paused game still scrolls.
#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/content/Fields.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiPointerHandler.h"

namespace mk {

enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

class ScrollRect : public Component, public UiPointerHandler {
 public:
  Ref<RectTransform> content;   // a child of the viewport
  Ref<RectTransform> viewport;  // empty: this object's own rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  // seconds the spring takes to pull the content back
  bool inertia = true;
  // Fraction of the velocity left after one second of free movement.
  float decelerationRate = 0.135f;
  // Raised with normalizedPosition whenever the content moved (checked each frame).
  UiEvent<glm::vec2> onValueChanged;

  // 0..1 per axis: 0 shows the content's left / bottom end, 1 its right / top end.
  glm::vec2 normalizedPosition();
  void SetNormalizedPosition(glm::vec2 p);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);

  glm::vec2 velocity() const { return velocity_; }
  void SetVelocity(glm::vec2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = glm::vec2(0.f); }
  bool isDragging() const { return dragging_; }

  RectTransform* viewRect();
  // Moves the content (only along the enabled axes), as a drag would.
  void SetContentAnchoredPosition(glm::vec2 position);
  // How far the content must move (on the enabled axes) to be back within
  // bounds after moving by `delta`; zero when Unrestricted.
  glm::vec2 CalculateOffset(glm::vec2 delta);

  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const UiPointerEvent&) override;
  void OnDrag(const UiPointerEvent&) override;
  void OnEndDrag(const UiPointerEvent&) override;

  static void Describe(Fields<ScrollRect>& f);

 protected:
  void OnDisable() override;
  void LateUpdate() override;

 private:
  void UpdateBounds();
  static float RubberDelta(float overStretching, float viewSize);

  Rect viewBounds_;     // the viewport's rectangle in its own space
  Rect contentBounds_;  // the content in viewport space, padded to the view's size
  glm::vec2 velocity_{0.f};
  bool dragging_ = false;
  glm::vec2 pointerStartLocal_{0.f};
  glm::vec2 contentStartPosition_{0.f};
  bool havePrevious_ = false;
  glm::vec2 prevPosition_{0.f};
  Rect prevViewBounds_;
  Rect prevContentBounds_;
};

}  // namespace mk
