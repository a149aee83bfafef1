#pragma once
// Handle to a running tween (a value tween, a sequence or a delayed call).
// A handle never dangles: it names its tween by slot and serial number, so
// once the tween has completed or been killed every call on the handle does
// nothing and IsActive() reads false, also when the slot holds a newer tween.
//
// Options are chained right after the tween is made, before it first moves:
//   Tweens::LocalMoveZ(t, 2.f, 0.7f).SetEase(Ease::InCubic).SetDelay(0.5f).OnComplete(done);
// A tween first moves in the Tweens phase of the frame it was made in (or
// of the next frame when made after that phase, a tween callback included),
// reads its start value when its delay is over, and kills itself after its
// last loop. Callbacks run on the main thread inside that phase; one that
// throws is logged and ends its tween only.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/tween/Ease.h"
#include "engine/tween/TweenId.h"

namespace mk {

class Object;
class Transform;
struct LifeToken;

namespace detail {
struct TweenFactory;
struct TweenSlot;
struct TweenHot;
}  // namespace detail

// Restart jumps back to the start for every loop; Yoyo plays every other
// loop backwards (two loops go there and back).
enum class LoopType : uint8_t { Restart, Yoyo };

class Tween {
 public:
  Tween() = default;

  // True from creation until the tween completes or is killed, or its target is destroyed.
  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }
  // Active and not paused.
  bool IsPlaying() const;
  // Length of one loop in seconds, delay excluded (for a sequence: its timeline).
  float Duration() const;

  // The engine default (TweenManager::defaultEase, out-quad) until set. A sequence ignores it.
  Tween SetEase(Ease ease) const;
  // Seconds before the first loop; counted once, not per loop.
  Tween SetDelay(float seconds) const;
  // -1 loops forever. The complete callback fires after the last loop.
  Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
  // Real (unscaled) time keeps running while the game's time scale is 0.
  Tween SetRealTime(bool realTime = true) const;
  // The end value is an offset from the start value read when the tween starts.
  Tween SetRelative(bool relative = true) const;
  // Binds the tween to `target`: KillTarget/CompleteTarget/IsTweening find it
  // by this object, and once the object is destroyed the tween ends quietly,
  // without calling its setter or any callback.
  Tween SetTarget(const Object& target) const;
  // The same for a transform: keyed by the transform, alive with its object.
  Tween SetTarget(const Transform& target) const;
  // Any key; with a life token the tween also ends when the token's object goes.
  Tween SetTarget(const void* key, std::shared_ptr<LifeToken> life = nullptr) const;
  Tween SetId(TweenId id) const;

  // Once, when the tween starts after its delay (after reading its start value).
  Tween OnStart(std::function<void()> callback) const;
  // Every frame the tween moves, after its value has been set.
  Tween OnUpdate(std::function<void()> callback) const;
  // Once, after the last loop (or when completed early with callbacks).
  Tween OnComplete(std::function<void()> callback) const;

  // Kill(): stops where it is, fires nothing. Kill(true): jumps to the end
  // value first and fires what is left of its callbacks, the complete callback
  // exactly once. Tweens inside a sequence are controlled through the sequence.
  void Kill(bool complete = false) const;
  // Jumps to the end and kills the tween. With infinite loops the end is the
  // end of the current loop. Without callbacks the value still jumps.
  void Complete(bool withCallbacks = true) const;
  void Pause() const;
  void Play() const;

  bool operator==(const Tween&) const = default;

 protected:
  friend class TweenManager;
  friend struct detail::TweenFactory;
  Tween(uint32_t slot, uint64_t serial) : slot_(slot), serial_(serial) {}
  // The tween's slot while it is alive; `control` names an operation that a
  // tween inside a sequence refuses (null: any tween).
  detail::TweenSlot* Live(const char* control = nullptr) const;
  // The same tween's hot record (valid until the next tween is made), or null.
  detail::TweenHot* LiveHot(const char* control = nullptr) const;

  uint32_t slot_ = 0;
  uint64_t serial_ = 0;  // 0: refers to nothing
};

}  // namespace mk
