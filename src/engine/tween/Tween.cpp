/*
 * Implements the tween handle: calls look the tween up by slot and serial in the current
 * TweenManager and do nothing when it is gone. Callbacks and identity go into the TweenSlot, while
 * what the update reads every frame goes into the TweenHot. Some data is mirrored in both, and
 * cached timing must be refreshed with Retime after a change.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <utility>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/detail/TweenSlot.h"

namespace mk {

using namespace detail::flag;

// Even a query counts as an edit, since Resolve raises edits_: using a handle inside a setter
// makes the update work out the rest of its chunk afresh.
detail::TweenSlot* Tween::Live(const char* control) const {
  TweenManager* m = TweenManager::Current();
  if (!m) return nullptr;
  return control ? m->Controllable(*this, control) : m->Resolve(*this);
}

detail::TweenHot* Tween::LiveHot(const char* control) const {
  return Live(control) ? &TweenManager::Current()->Hot(slot_) : nullptr;
}

// The target is checked here because a destroyed object does not tell its tweens; the record may
// stay live until the update reaches it.
bool Tween::IsActive() const {
  const detail::TweenHot* h = LiveHot();
  return h && !h->TargetGone();
}

// Also true while the delay is still running.
bool Tween::IsPlaying() const {
  const detail::TweenHot* h = LiveHot();
  return h && !h->TargetGone() && !h->Has(kPaused);
}

float Tween::Duration() const {
  const detail::TweenHot* h = LiveHot();
  return h ? static_cast<float>(h->duration) : 0.f;
}

Tween Tween::SetEase(Ease ease) const {
  if (auto* h = LiveHot()) h->ease = detail::KnownEase(ease);
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  // Ignored after the start, since the position is elapsed time minus delay and a new delay would
  // make the value jump.
  if (auto* h = LiveHot("SetDelay"); h && !h->Has(kStarted)) {
    h->delay = seconds > 0 ? seconds : 0.f;
    h->Retime();
  }
  return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
  if (auto* h = LiveHot("SetLoops")) {
    // Any negative count becomes -1 and 0 becomes 1.
    h->loops = loops < 0 ? -1 : std::max(1, loops);
    h->loopType = type;
    h->Retime();
  }
  return *this;
}

Tween Tween::SetRealTime(bool realTime) const {
  // SetTimeFlag carries the elapsed time over to the other clock, so switching midway causes no
  // jump.
  if (LiveHot()) TweenManager::Current()->SetTimeFlag(slot_, kRealTime, realTime);
  return *this;
}

Tween Tween::SetRelative(bool relative) const {
  if (auto* h = LiveHot()) h->Set(kRelative, relative);
  return *this;
}

Tween Tween::SetTarget(const Object& target) const {
  return SetTarget(static_cast<const void*>(&target), target.Life());
}

Tween Tween::SetTarget(const Transform& target) const {
  return SetTarget(static_cast<const void*>(&target), target.gameObject().Life());
}

Tween Tween::SetTarget(const void* key, std::shared_ptr<LifeToken> life) const {
  if (auto* s = Live()) {
    s->key = key;
    s->life = std::move(life);
    TweenManager& m = *TweenManager::Current();
    // The hot record holds only a raw pointer; the slot's shared_ptr keeps the token alive, so the
    // two must change together.
    m.Hot(slot_).life = s->life.get();
    // A target gone already was lost before the update last looked.
    if (s->life && !s->life->target) m.lossesAtStart_ = TweenManager::kLookAtTargets;
  }
  return *this;
}

Tween Tween::SetId(TweenId id) const {
  if (auto* s = Live()) {
    // A separate flag is needed because 0 is also a possible id value.
    s->hasId = true;
    s->id = id.value();
  }
  return *this;
}

Tween Tween::OnStart(std::function<void()> callback) const {
  if (auto* s = Live()) s->onStart = std::move(callback);
  return *this;
}

Tween Tween::OnUpdate(std::function<void()> callback) const {
  if (auto* s = Live()) {
    s->onUpdate = std::move(callback);
    // Mirrors whether a callback is set; an empty one clears the flag and lets the tween take the
    // update's fast path again.
    TweenManager::Current()->Hot(slot_).Set(kHasUpdate, static_cast<bool>(s->onUpdate));
  }
  return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
  if (auto* s = Live()) s->onComplete = std::move(callback);
  return *this;
}

void Tween::Kill(bool complete) const {
  if (Live("Kill")) TweenManager::Current()->KillSlot(slot_, complete);
}

void Tween::Complete(bool withCallbacks) const {
  // When called from the tween's own setter or callback, completion waits until that step has
  // finished.
  if (Live("Complete")) TweenManager::Current()->CompleteSlot(slot_, withCallbacks);
}

void Tween::Pause() const {
  // While paused, base holds the elapsed time instead of a clock reading: pausing after 0.4 s
  // stores 0.4, and Play at clock 10 sets base to 9.6.
  if (LiveHot("Pause")) TweenManager::Current()->SetTimeFlag(slot_, kPaused, true);
}

void Tween::Play() const {
  if (LiveHot("Play")) TweenManager::Current()->SetTimeFlag(slot_, kPaused, false);
}

}  // namespace mk
