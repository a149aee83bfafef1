#pragma once
// One pooled tween: timing, target, callbacks, and the value part built in
// place in the slot. Slots live on pages that never move, so a slot's
// address holds while callbacks create more tweens.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace mk::detail {

inline constexpr uint32_t kNoSlot = UINT32_MAX;

enum class TweenKind : uint8_t { Value, Sequence, Callback };

// What a value tween moves: reads its start, writes eased values.
class TweenValue {
 public:
  virtual ~TweenValue() = default;
  // Called once, when the tween starts after its delay.
  virtual void Startup(bool relative) = 0;
  // `t` is the linear fraction of the current loop, 0..1.
  virtual void Apply(float t, Ease ease) = 0;
};

// Room for the largest value part: two std::functions and two colours.
inline constexpr size_t kValueBytes = 112;

struct SequenceItem {
  double at = 0;            // start on the sequence's timeline
  double length = 0;        // all loops of the nested tween; 0 for a callback
  uint32_t slot = kNoSlot;  // the nested tween, or kNoSlot for a callback
  std::function<void()> callback;
};

struct TweenSlot {
  TweenSlot() = default;
  TweenSlot(const TweenSlot&) = delete;
  TweenSlot& operator=(const TweenSlot&) = delete;
  ~TweenSlot() { DestroyValue(); }

  void DestroyValue() {
    if (value) value->~TweenValue();
    value = nullptr;
  }
  // The target's object is gone: the tween must not touch it any more.
  bool TargetGone() const { return life && !life->target; }
  double FullLength() const;

  // The first two cache lines hold what every frame reads.
  uint64_t serial = 0;  // 0 once killed or free: handles to the slot are inert
  double duration = 0;  // one loop
  double delay = 0;
  double elapsed = 0;   // root tweens: seconds run since creation, delay included
  double position = 0;  // last position played, delay excluded
  int loops = 1;
  uint32_t parent = kNoSlot;  // owning sequence
  bool inUse = false;         // holds a tween, perhaps killed and not yet reclaimed
  bool started = false;       // start value read and start callback fired
  bool complete = false;      // at its end (for a nested tween: in the current pass)
  bool paused = false;
  bool realTime = false;
  bool busy = false;             // being advanced or completed right now
  bool pendingComplete = false;  // Complete() asked while busy
  bool pendingCallbacks = false;
  TweenKind kind = TweenKind::Callback;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  bool relative = false;
  bool fresh = true;  // sequence: nothing played yet, so time 0 counts as reached
  bool hasId = false;
  TweenValue* value = nullptr;
  std::shared_ptr<LifeToken> life;
  std::function<void()> onUpdate;
  // The value part; its first cache line is what Apply touches.
  alignas(64) unsigned char storage[kValueBytes];

  std::function<void()> onStart, onComplete;
  const void* key = nullptr;
  uint64_t id = 0;
  int64_t cycle = 0;  // sequence: loop and time within it last played
  double cycleTime = 0;
  // Sequence timeline, sorted by start; kept when the slot is reused.
  std::vector<SequenceItem> items;
  double lastInsert = 0;
};

inline double TweenSlot::FullLength() const {
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return duration * loops;
}

}  // namespace mk::detail
