/*
 * Lays tweens and callbacks out on a sequence's timeline. Tweens go through TweenManager::Adopt,
 * which makes its own checks; callbacks and intervals are edited here once Editable agrees. Items
 * stay sorted by time, because RunSpan stops at the first one beyond its span.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <utility>

#include "engine/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/detail/TweenSlot.h"

namespace mk {

namespace {
// The sequence's halves if it may still be built.
bool Editable(detail::TweenSlot* s, detail::TweenHot* h) {
  // A dead handle is refused without a warning. Both pointers come from the same handle, so h is
  // set whenever s is.
  if (!s) return false;
  if (h->Has(detail::flag::kStarted) || s->parent != detail::kNoSlot) {
    log::Warn("[Tween] a sequence that has started or sits in another sequence cannot change");
    return false;
  }
  return true;
}

// After the items already at that time, so same-time entries keep the order they were added in.
void AddCallback(detail::TweenSlot& s, detail::TweenHot& h, double at, std::function<void()> callback) {
  auto place = std::upper_bound(s.items.begin(), s.items.end(), at,
                                [](double t, const detail::SequenceItem& item) { return t < item.at; });
  // The size is read before the push below, so it is the index the callback is about to get.
  s.items.insert(place, detail::SequenceItem{at, 0, detail::kNoSlot, static_cast<uint32_t>(s.callbacks.size())});
  s.callbacks.push_back(std::move(callback));
  // A callback past the end stretches the timeline: one at 3 s makes a 2 s sequence last 3 s.
  h.duration = std::max(h.duration, at);
}
}  // namespace

Sequence Sequence::Append(const Tween& tween) const {
  if (TweenManager* m = TweenManager::Current()) m->Adopt(*this, tween, 0, true);
  return *this;
}

Sequence Sequence::Join(const Tween& tween) const {
  // lastInsert already includes the earlier tween's delay: after appending at 2 s with a 0.5 s
  // delay, the joined tween is placed at 2.5 s plus its own delay.
  if (auto* s = Live()) TweenManager::Current()->Adopt(*this, tween, s->lastInsert, false);
  return *this;
}

Sequence Sequence::Insert(float seconds, const Tween& tween) const {
  if (TweenManager* m = TweenManager::Current()) m->Adopt(*this, tween, seconds, false);
  return *this;
}

Sequence Sequence::AppendInterval(float seconds) const {
  auto* s = Live();
  auto* h = LiveHot();
  if (Editable(s, h) && seconds > 0) h->duration += seconds;
  return *this;
}

Sequence Sequence::AppendCallback(std::function<void()> callback) const {
  auto* s = Live();
  auto* h = LiveHot();
  if (Editable(s, h)) AddCallback(*s, *h, h->duration, std::move(callback));
  return *this;
}

Sequence Sequence::InsertCallback(float seconds, std::function<void()> callback) const {
  auto* s = Live();
  auto* h = LiveHot();
  // Negative times are moved to the start of the timeline.
  if (Editable(s, h)) AddCallback(*s, *h, seconds > 0 ? seconds : 0.0, std::move(callback));
  return *this;
}

}  // namespace mk
