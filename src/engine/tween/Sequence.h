#pragma once
// A tween made of tweens and callbacks laid out on one timeline. Build it
// fully before its first frame; a started sequence refuses changes.
//   Sequence s = Tweens::NewSequence();
//   s.Append(Tweens::Move(hand, a, 0.8f)).Append(Tweens::Move(hand, b, 0.8f))
//    .Join(fade).AppendInterval(0.2f).AppendCallback(next);
//   s.SetLoops(-1);
// The sequence owns the tweens put into it: their handles no longer control
// them, their own delay becomes part of their place on the timeline, and
// infinite loops inside a sequence become one loop. Each nested tween reads
// its start value when the timeline first reaches it, so consecutive moves of
// one object chain naturally. A nested tween's start callback fires once, its
// complete callback once per loop of the sequence. The timeline runs linearly
// (no ease); with Yoyo loops the way back sets values silently but does fire
// inserted callbacks. Completing or killing with completion plays the rest of
// the timeline at once, so every callback not yet passed fires exactly once.
#include <functional>
#include <memory>
#include <utility>

#include "engine/tween/Tween.h"

namespace mk {

class Sequence : public Tween {
 public:
  Sequence() = default;

  // At the current end of the timeline.
  Sequence Append(const Tween& tween) const;
  // Together with (at the same time as) the tween last appended or inserted.
  Sequence Join(const Tween& tween) const;
  // At `seconds` from the start of the timeline.
  Sequence Insert(float seconds, const Tween& tween) const;
  // Lengthens the timeline by `seconds` of nothing.
  Sequence AppendInterval(float seconds) const;
  Sequence AppendCallback(std::function<void()> callback) const;
  Sequence InsertCallback(float seconds, std::function<void()> callback) const;

  // Tween's options, returning the sequence so that building can go on.
  Sequence SetDelay(float seconds) const { return Same(Tween::SetDelay(seconds)); }
  Sequence SetLoops(int loops, LoopType type = LoopType::Restart) const { return Same(Tween::SetLoops(loops, type)); }
  Sequence SetRealTime(bool realTime = true) const { return Same(Tween::SetRealTime(realTime)); }
  Sequence SetTarget(const Object& target) const { return Same(Tween::SetTarget(target)); }
  Sequence SetTarget(const Transform& target) const { return Same(Tween::SetTarget(target)); }
  Sequence SetTarget(const void* key, std::shared_ptr<LifeToken> life = nullptr) const {
    return Same(Tween::SetTarget(key, std::move(life)));
  }
  Sequence SetId(TweenId id) const { return Same(Tween::SetId(id)); }
  Sequence OnStart(std::function<void()> callback) const { return Same(Tween::OnStart(std::move(callback))); }
  Sequence OnUpdate(std::function<void()> callback) const { return Same(Tween::OnUpdate(std::move(callback))); }
  Sequence OnComplete(std::function<void()> callback) const { return Same(Tween::OnComplete(std::move(callback))); }

 private:
  friend struct detail::TweenFactory;
  Sequence(uint32_t slot, uint64_t serial) : Tween(slot, serial) {}
  Sequence Same(const Tween&) const { return *this; }
};

}  // namespace mk
