#include "tools/DragDrop.h"

#include <algorithm>

#include "core/EventDispatcher.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/content/Describe.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "tools/MakeupStepInfo.h"
#include "tools/ToolSounds.h"

namespace mk {

namespace {
// How a grabbed tool reads as picked up: a little larger, quickly.
constexpr float kLiftScale = 1.08f;
constexpr float kLiftSeconds = 0.08f;
constexpr float kSnapBackDelay = 0.1f;
constexpr float kFlyAwayDelay = 0.5f;
}  // namespace

void DragDrop::Describe(Fields<DragDrop>& f) {
  f.Field("isDragging", &DragDrop::isDragging)
      .Field("isPlaying", &DragDrop::isPlaying)
      .Field("isLock", &DragDrop::isLock)
      .Field("alreadyPlaySound", &DragDrop::alreadyPlaySound)
      .Field("autoBack", &DragDrop::autoBack)
      .Field("flyAwayType", &DragDrop::flyAwayType)
      .Field("mouseDragStartPosition", &DragDrop::mouseDragStartPosition)
      .Field("spriteDragStartPosition", &DragDrop::spriteDragStartPosition)
      .Field("originPos", &DragDrop::originPos)
      .Field("moveDistance", &DragDrop::moveDistance)
      .Field("belongStep", &DragDrop::belongStep);
}

void DragDrop::Start() {
  KnowOrigin();
  isPlaying = true;
}

// The resting place is where the tool stands when it first runs, or when the
// level first moves it, if that comes earlier (a level sets up its steps
// before its tools have run): then the tool's later start keeps it.
void DragDrop::KnowOrigin() {
  if (originKnown_) return;
  originKnown_ = true;
  originPos = transform().position();
}

void DragDrop::OnDestroy() {
  move_.Kill();
  snapBack_.Kill();
}

// Hidden in the finger (a step hides its tool), it hears no release: it is
// set down now so it does not come back lifted.
void DragDrop::OnDisable() {
  held_ = false;
  SetDown();
}

void DragDrop::SetDown() {
  if (lift_ == 0.f) return;
  lift_ = 0.f;
  transform().SetLocalScale(restScale_);
}

void DragDrop::StopMove() { move_.Kill(); }

void DragDrop::NewOriginPos() {
  originKnown_ = true;
  originPos = transform().position();
}

void DragDrop::Lock(bool lock) { isLock = lock; }

void DragDrop::OnPointerDown(const PointerEvent& e) {
  if (isLock) return;
  isDragging = true;
  held_ = true;
  mouseDragStartPosition = e.worldPosition;
  spriteDragStartPosition = transform().position();
  // The finger has the tool now: no earlier move or snap-back may pull it away.
  StopMove();
  snapBack_.Kill();
}

void DragDrop::OnDrag(const PointerEvent& e) {
  if (isLock || !isDragging || !isPlaying) return;
  transform().SetPosition(spriteDragStartPosition + (e.worldPosition - mouseDragStartPosition));
}

void DragDrop::OnPointerUp(const PointerEvent&) {
  held_ = false;
  if (isLock) return;
  isDragging = false;
  alreadyPlaySound = false;
  if (!autoBack) return;
  EventDispatcher::Instance()->PostEvent(EventID::CheckDrag, &gameObject());
  snapBack_.Kill();
  snapBack_ = Tweens::DelayedCall(kSnapBackDelay, [this] { BackToOriginPos(0); }, true).SetTarget(*this);
}

Tween DragDrop::MoveTo(glm::vec3 destination, float duration) {
  move_.Kill();
  move_ = Tweens::Move(transform(), destination, std::max(0.f, duration));
  return move_;
}

void DragDrop::BackToOriginPos(float time) {
  KnowOrigin();
  if (time > 0) {
    MoveTo(originPos, time);
  } else {
    StopMove();
    transform().SetPosition(originPos);
  }
  SkeletonAnimation* skeleton = gameObject().GetComponent<SkeletonAnimation>();
  if (!skeleton || !skeleton->state() || !skeleton->data()) return;
  if (!skeleton->data()->FindAnimation("idle")) {
    if (!warnedIdle_) {
      warnedIdle_ = true;
      log::Warn("[DragDrop] " + gameObject().Path() + ": the tool's skeleton has no \"idle\" animation");
    }
    return;
  }
  skeleton->state()->SetAnimation(0, "idle", false);
}

float DragDrop::DisplayToolFall(bool skip) {
  KnowOrigin();
  if (!skip) ToolSounds::Play("item_tren_troi_roi_xuong");
  transform().SetPosition(glm::vec3(originPos.x, originPos.y + moveDistance, 0.f));
  const float duration = skip ? 0.f : std::max(0.f, moveDistance / 25.f);
  if (duration == 0.f) {
    // Replaying a finished step: in place this frame, no tween to wait for.
    StopMove();
    transform().SetPosition(originPos);
  } else {
    MoveTo(originPos, duration).SetEase(Ease::OutQuad);
  }
  return duration;
}

float DragDrop::DisplayToolFlyAway(bool skip) {
  KnowOrigin();
  glm::vec3 destination(originPos.x, originPos.y, 0.f);
  switch (flyAwayType) {
    case 1: destination.y += moveDistance; break;
    case 2: destination.y -= moveDistance; break;
    case 3: destination.x -= moveDistance; break;
    case 4: destination.x += moveDistance; break;
    default: break;
  }
  const float duration = skip ? 0.f : std::max(0.f, moveDistance / 15.f);
  MoveTo(destination, duration).SetEase(Ease::OutQuad).SetDelay(kFlyAwayDelay);
  return duration;
}

void DragDrop::Update() { UpdateLift(); }

void DragDrop::UpdateLift() {
  const float want = held_ && isDragging && !isLock ? 1.f : 0.f;
  if (lift_ == want) return;
  if (lift_ == 0.f) restScale_ = transform().localScale();
  const float step = Time::unscaledDeltaTime() / kLiftSeconds;
  lift_ = want > lift_ ? std::min(want, lift_ + step) : std::max(want, lift_ - step);
  const float eased = 1.f - (1.f - lift_) * (1.f - lift_);
  transform().SetLocalScale(restScale_ * (1.f + (kLiftScale - 1.f) * eased));
}

}  // namespace mk
