/*
 * Keeps a value within a range and shows it by moving the anchors of a fill and a handle along one
 * axis. Pointer input takes the opposite way: a screen point becomes a fraction of the track, then
 * a value. Both code and pointer changes end in Set, which limits the value, updates the visuals
 * and notifies last.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/content/Describe.h"
#include "engine/ui/UiEventField.h"

namespace mk {

template <>
struct EnumNames<SliderDirection> {
  static std::vector<std::pair<std::string_view, SliderDirection>> Get() {
    return {{"LeftToRight", SliderDirection::LeftToRight},
            {"RightToLeft", SliderDirection::RightToLeft},
            {"BottomToTop", SliderDirection::BottomToTop},
            {"TopToBottom", SliderDirection::TopToBottom}};
  }
};

void Slider::Describe(Fields<Slider>& f) {
  f.Inherit<Selectable>()
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Field("direction", &Slider::direction)
      .Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("wholeNumbers", &Slider::wholeNumbers)
      .Field("value", &Slider::value_)
      .Field("onValueChanged", &Slider::onValueChanged);
}

void Slider::Awake() {
  Selectable::Awake();
  // Brings the described value into range and places the visuals, without raising the event.
  Set(value_, false);
}

Axis Slider::axis() const {
  return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? Axis::Horizontal
                                                                                                : Axis::Vertical;
}

bool Slider::reversed() const {
  return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::normalizedValue() const {
  // An empty range would divide by zero. A range with minValue above maxValue still works: from 10
  // to 0, the value 7.5 gives -2.5 / -10 = 0.25.
  if (maxValue == minValue) return 0.f;
  return std::clamp((value_ - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float v) { SetValue(minValue + (maxValue - minValue) * std::clamp(v, 0.f, 1.f)); }

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

void Slider::Set(float v, bool notify) {
  // std::clamp needs its bounds in order, hence the min and max for a backwards range.
  v = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  const bool changed = v != value_;
  value_ = v;
  // Runs even for an unchanged value, as the range or direction may have changed since.
  UpdateVisuals();
  if (changed && notify) onValueChanged.Invoke(v);
}

void Slider::UpdateVisuals() {
  const int a = static_cast<int>(axis());
  const float n = normalizedValue();
  if (RectTransform* fill = fillRect.Get()) {
    // At n = 0.25 a reversed slider fills 0.75..1 of its parent, and the handle sits at 0.75.
    fill->anchorMin[a] = reversed() ? 1.f - n : 0.f;
    fill->anchorMax[a] = reversed() ? 1.f : n;
  }
  if (RectTransform* handle = handleRect.Get()) handle->anchorMin[a] = handle->anchorMax[a] = reversed() ? 1.f - n : n;
}

void Slider::SetFromPointer(glm::vec2 screenPosition) {
  // The track is the handle's parent (else the fill's parent, else the slider itself).
  RectTransform* track = nullptr;
  if (RectTransform* h = handleRect.Get()) track = h->parentRect();
  if (!track)
    if (RectTransform* f = fillRect.Get()) track = f->parentRect();
  if (!track) track = gameObject().GetComponent<RectTransform>();
  if (!track) return;
  auto local = track->ScreenToLocal(screenPosition);
  if (!local) return;
  const int a = static_cast<int>(axis());
  Rect r = track->rect();
  if (r.size()[a] <= 0.f) return;
  // On a track from -100 with length 200, a pointer at 60 that took the handle 10 off its centre
  // gives (60 - 10 + 100) / 200 = 0.75, or 0.25 when reversed.
  float t = std::clamp(((*local)[a] - handleOffset_[a] - r.min()[a]) / r.size()[a], 0.f, 1.f);
  SetNormalizedValue(reversed() ? 1.f - t : t);
}

void Slider::OnPointerDown(const UiPointerEvent& e) {
  if (!IsInteractable()) return;
  SetPointerDown(true);
  handleOffset_ = glm::vec2(0.f);
  RectTransform* handle = handleRect.Get();
  if (handle && handle->ContainsScreenPoint(e.position)) {
    // Grabbing the handle keeps it under the finger where it was taken.
    if (auto local = handle->ScreenToLocal(e.position)) handleOffset_ = *local - handle->rect().center();
    // Taking the handle leaves the value alone until a drag; a press elsewhere jumps to the
    // pointer.
    return;
  }
  SetFromPointer(e.position);
}

void Slider::OnPointerUp(const UiPointerEvent&) { SetPointerDown(false); }

void Slider::OnDrag(const UiPointerEvent& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace mk
