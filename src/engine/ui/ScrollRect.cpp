/*
 * Moves the content by writing its anchoredPosition, and judges every move by two rectangles in
 * viewport space that UpdateBounds refreshes. While a drag lasts, OnDrag places the content and
 * LateUpdate only measures its speed; after release LateUpdate moves it, by spring or by inertia.
 * CalculateOffset is the shared bounds test of both paths. LateUpdate finally compares the state
 * with that of the last report and raises onValueChanged, so moves made by code are reported there
 * too.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/content/Describe.h"
#include "engine/ui/UiEventField.h"
#include "engine/ui/detail/UiMath.h"

namespace mk {

template <>
struct EnumNames<MovementType> {
  static std::vector<std::pair<std::string_view, MovementType>> Get() {
    return {{"Unrestricted", MovementType::Unrestricted},
            {"Elastic", MovementType::Elastic},
            {"Clamped", MovementType::Clamped}};
  }
};

void ScrollRect::Describe(Fields<ScrollRect>& f) {
  f.Field("content", &ScrollRect::content)
      .Field("viewport", &ScrollRect::viewport)
      .Field("horizontal", &ScrollRect::horizontal)
      .Field("vertical", &ScrollRect::vertical)
      .Field("movementType", &ScrollRect::movementType)
      .Field("elasticity", &ScrollRect::elasticity)
      .Field("inertia", &ScrollRect::inertia)
      .Field("decelerationRate", &ScrollRect::decelerationRate)
      .Field("onValueChanged", &ScrollRect::onValueChanged);
}

namespace {

// A critically damped spring towards `target` (the classic smooth-damp),
// so an overscrolled list eases back without overshooting.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * dt;
  // Approximates exp(-x), which keeps long frames stable. With smoothTime 0.1 and dt 0.05, omega
  // is 20, x is 1 and decay about 0.368, so a gap of 100 at rest shrinks to about 74.
  const float decay = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float result = target + (change + temp) * decay;
  // True when the step reached or passed the target from the side it started on; it then lands
  // exactly there and stops.
  if ((target - current > 0.f) == (result > target)) {
    result = target;
    velocity = 0.f;
  }
  return result;
}

}  // namespace

RectTransform* ScrollRect::viewRect() {
  if (RectTransform* v = viewport.Get()) return v;
  return gameObject().GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() {
  RectTransform* view = viewRect();
  RectTransform* c = content.Get();
  if (!view) return;
  viewBounds_ = view->rect();
  if (!c) {
    contentBounds_ = Rect{};
    return;
  }
  // The content's corners in the viewport's space.
  const glm::mat4 contentToScreen = c->LocalToScreenMatrix();
  const glm::mat4 viewToScreen = view->LocalToScreenMatrix();
  const Rect r = c->rect();
  const glm::vec2 corners[4] = {r.min(), {r.xMin(), r.yMax()}, r.max(), {r.xMax(), r.yMin()}};
  glm::vec2 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const glm::vec2& corner : corners) {
    auto p = detail::InverseTransformPoint2D(viewToScreen, detail::TransformPoint2D(contentToScreen, corner));
    // A viewport flattened to nothing has no inverse; contentBounds_ then keeps its previous
    // value.
    if (!p) return;
    lo = glm::min(lo, *p);
    hi = glm::max(hi, *p);
  }
  glm::vec2 size = hi - lo, center = (lo + hi) * 0.5f;
  // Content smaller than the view counts as view-sized, held at the side its pivot names.
  const glm::vec2 excess = viewBounds_.size() - size;
  for (int a = 0; a < 2; ++a)
    if (excess[a] > 0.f) {
      // Content 200 wide at 0..200 in a view 300 wide has an excess of 100. With pivot 0 the
      // centre moves from 100 to 150, giving 0..300: the left edge stays put.
      center[a] -= excess[a] * (c->pivot[a] - 0.5f);
      size[a] = viewBounds_.size()[a];
    }
  contentBounds_ = Rect{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
}

glm::vec2 ScrollRect::CalculateOffset(glm::vec2 delta) {
  glm::vec2 offset(0.f);
  if (movementType == MovementType::Unrestricted) return offset;
  const glm::vec2 lo = contentBounds_.min() + delta, hi = contentBounds_.max() + delta;
  if (horizontal) {
    // A negative gapLeft means the content's left edge lies inside the view: view edge -150 and
    // content edge -130 give -20, the move that closes the gap. The small tolerance keeps rounding
    // errors from counting as overscroll.
    const float gapLeft = viewBounds_.xMin() - lo.x, gapRight = viewBounds_.xMax() - hi.x;
    if (gapLeft < -0.001f)
      offset.x = gapLeft;
    else if (gapRight > 0.001f)
      offset.x = gapRight;
  }
  if (vertical) {
    // The top wins over the bottom: a list shows its beginning.
    const float gapBottom = viewBounds_.yMin() - lo.y, gapTop = viewBounds_.yMax() - hi.y;
    if (gapTop > 0.001f)
      offset.y = gapTop;
    else if (gapBottom < -0.001f)
      offset.y = gapBottom;
  }
  return offset;
}

float ScrollRect::RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0.f) return 0.f;
  // Grows ever more slowly towards viewSize: 100 units of overstretch in a view of 300 give about
  // 46. OnDrag first pulls the content back to its bound, then lets it out again by this much.
  const float pulled = (1.f - 1.f / (std::abs(overStretching) * 0.55f / viewSize + 1.f)) * viewSize;
  return std::copysign(pulled, overStretching);
}

void ScrollRect::SetContentAnchoredPosition(glm::vec2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  if (!horizontal) position.x = c->anchoredPosition.x;
  if (!vertical) position.y = c->anchoredPosition.y;
  if (position != c->anchoredPosition) {
    c->anchoredPosition = position;
    UpdateBounds();
  }
}

void ScrollRect::OnBeginDrag(const UiPointerEvent& e) {
  RectTransform* view = viewRect();
  RectTransform* c = content.Get();
  if (!isActiveAndEnabled() || !view || !c) return;
  auto local = view->ScreenToLocal(e.position);
  if (!local) return;
  UpdateBounds();
  // From where the drag was recognised, so crossing the threshold makes no jump.
  pointerStartLocal_ = *local;
  contentStartPosition_ = c->anchoredPosition;
  dragging_ = true;
}

void ScrollRect::OnDrag(const UiPointerEvent& e) {
  RectTransform* view = viewRect();
  RectTransform* c = content.Get();
  if (!dragging_ || !view || !c) return;
  auto local = view->ScreenToLocal(e.position);
  if (!local) return;
  UpdateBounds();
  // Measured from the start of the drag, not from the last event, so the resistance applied below
  // does not add up from one event to the next.
  glm::vec2 position = contentStartPosition_ + (*local - pointerStartLocal_);
  const glm::vec2 offset = CalculateOffset(position - c->anchoredPosition);
  position += offset;
  if (movementType == MovementType::Elastic) {
    // Past the end the content follows the finger less and less.
    if (offset.x != 0.f) position.x -= RubberDelta(offset.x, viewBounds_.width);
    if (offset.y != 0.f) position.y -= RubberDelta(offset.y, viewBounds_.height);
  }
  SetContentAnchoredPosition(position);
}

// velocity_ is left as LateUpdate measured it during the drag; with inertia on, it becomes the
// fling.
void ScrollRect::OnEndDrag(const UiPointerEvent&) { dragging_ = false; }

void ScrollRect::OnDisable() {
  // Without this reset the old drag or fling would carry on once the component is enabled again.
  dragging_ = false;
  velocity_ = glm::vec2(0.f);
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  UpdateBounds();
  const float dt = Time::unscaledDeltaTime();
  // With no time passed there is nothing to move, and the speed below would divide by zero.
  if (dt > 0.f) {
    glm::vec2 offset = CalculateOffset(glm::vec2(0.f));
    if (!dragging_ && (offset != glm::vec2(0.f) || velocity_ != glm::vec2(0.f))) {
      glm::vec2 position = c->anchoredPosition;
      for (int a = 0; a < 2; ++a) {
        // Chosen per axis: one axis can spring back while the other still glides. The spring works
        // even with inertia off.
        if (movementType == MovementType::Elastic && offset[a] != 0.f) {
          float speed = velocity_[a];
          position[a] = SmoothDamp(c->anchoredPosition[a], c->anchoredPosition[a] + offset[a], speed, elasticity, dt);
          velocity_[a] = std::abs(speed) < 1.f ? 0.f : speed;
        } else if (inertia) {
          // The power makes the slowdown independent of the frame rate. At rate 0.135 and dt 0.1
          // the factor is about 0.82, so a speed of 1000 drops to about 819 and moves the content
          // about 82 units.
          velocity_[a] *= std::pow(decelerationRate, dt);
          if (std::abs(velocity_[a]) < 1.f) velocity_[a] = 0.f;
          position[a] += velocity_[a] * dt;
        } else {
          velocity_[a] = 0.f;
        }
      }
      // Corrects the step before it is applied, so a fling never shows the content past its bound.
      if (movementType == MovementType::Clamped) position += CalculateOffset(position - c->anchoredPosition);
      SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia) {
      // Smoothed over about a tenth of a second, so the fling speed is the finger's recent speed.
      const glm::vec2 current = (c->anchoredPosition - prevPosition_) / dt;
      // At 60 frames a second each frame takes over a sixth of the difference; the cap stops
      // frames longer than 0.1 s from overshooting the measured speed.
      velocity_ += (current - velocity_) * std::min(1.f, dt * 10.f);
    }
  }
  // The first run reports in any case. The state is stored before the listeners run, so a move
  // made by a listener is seen as a change on the next frame.
  if (!havePrevious_ || viewBounds_ != prevViewBounds_ || contentBounds_ != prevContentBounds_ ||
      c->anchoredPosition != prevPosition_) {
    prevViewBounds_ = viewBounds_;
    prevContentBounds_ = contentBounds_;
    prevPosition_ = c->anchoredPosition;
    havePrevious_ = true;
    onValueChanged.Invoke(normalizedPosition());
  }
}

glm::vec2 ScrollRect::normalizedPosition() {
  UpdateBounds();
  glm::vec2 n(0.f);
  for (int a = 0; a < 2; ++a) {
    // The length that does not fit: content 500 in a view of 300 hides 200. With the content's min
    // at -250 and the view's at -150 the result is 100 / 200 = 0.5. It is not clamped, so
    // overscroll can give values outside 0..1.
    const float hidden = contentBounds_.size()[a] - viewBounds_.size()[a];
    if (hidden <= 0.f)
      n[a] = viewBounds_.min()[a] > contentBounds_.min()[a] ? 1.f : 0.f;
    else
      n[a] = (viewBounds_.min()[a] - contentBounds_.min()[a]) / hidden;
  }
  return n;
}

void ScrollRect::SetNormalizedPosition(glm::vec2 p) {
  SetHorizontalNormalizedPosition(p.x);
  SetVerticalNormalizedPosition(p.y);
}

namespace {
void SetAxis(RectTransform* c, const Rect& view, const Rect& content, int a, float value, glm::vec2& velocity) {
  if (!c) return;
  const float hidden = content.size()[a] - view.size()[a];
  const float wantedMin = view.min()[a] - value * hidden;
  glm::vec2 position = c->anchoredPosition;
  // Shifts the content by the distance between its wanted and present lower edge. This writes the
  // position directly, so it also works on an axis whose scrolling is switched off.
  position[a] += wantedMin - content.min()[a];
  if (std::abs(position[a] - c->anchoredPosition[a]) > 0.01f) {
    c->anchoredPosition = position;
    velocity[a] = 0.f;
  }
}
}  // namespace

void ScrollRect::SetHorizontalNormalizedPosition(float v) {
  UpdateBounds();
  SetAxis(content.Get(), viewBounds_, contentBounds_, 0, v, velocity_);
  UpdateBounds();
}

void ScrollRect::SetVerticalNormalizedPosition(float v) {
  UpdateBounds();
  SetAxis(content.Get(), viewBounds_, contentBounds_, 1, v, velocity_);
  UpdateBounds();
}

}  // namespace mk
