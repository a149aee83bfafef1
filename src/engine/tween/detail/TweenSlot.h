#pragma once
// One pooled tween, split by how often the update needs each part:
//  - TweenHot: timing, ease and state flags, in one dense array that the
//    update walks front to back every frame, in update order;
//  - TweenValues: what writing the value needs (a setter and the two ends,
//    or a transform), one 64-byte record per slot;
//  - TweenSlot: the rest (handle serial, callbacks, target, id, getter,
//    sequence timeline), read when a tween starts, ends or is controlled.
// Slots and value records live on pages that never move, so their
// addresses hold while callbacks create more tweens; the hot array may
// move then, so it is always reached by index.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <limits>
#include <memory>
#include <vector>

#include "engine/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace mk {
class Transform;
}

namespace mk::detail {

inline constexpr uint32_t kNoSlot = UINT32_MAX;
// Frame steps are floats; this absorbs their rounding at loop ends and delays.
inline constexpr double kTimeEpsilon = 1e-6;

enum class TweenKind : uint8_t { Value, Sequence, Callback };

// How a value tween reads its start and writes its value.
// What the plain frame of a running value tween writes, told apart when
// its value part is made so that the update reads one byte for it.
enum class PlainWrite : uint8_t { Nothing, Float, Vec2, Vec3, Vec4, Custom, Transform, LocalMove };

enum class ValueKind : uint8_t {
  None,  // a sequence or a delayed call
  Float,
  Vec2,
  Vec3,
  Vec4,
  Angle,      // a float that turns the short way to its end
  Transform,  // a transform's own property, written without a std::function
  Custom,     // a TweenValue built in the cold slot
};

// What a value tween of the Custom kind moves: reads its start, writes eased values.
class TweenValue {
 public:
  virtual ~TweenValue() = default;
  // Called once, when the tween starts after its delay.
  virtual void Startup(bool relative) = 0;
  // `t` is the linear fraction of the current loop, 0..1.
  virtual void Apply(float t, Ease ease) = 0;
};

// Room for the largest Custom value part: two std::functions and a few numbers.
inline constexpr size_t kValueBytes = 112;

namespace flag {
inline constexpr uint16_t kStarted = 1 << 0;     // start value read and start callback fired
inline constexpr uint16_t kPaused = 1 << 1;
inline constexpr uint16_t kRealTime = 1 << 2;
inline constexpr uint16_t kComplete = 1 << 3;    // at its end (for a nested tween: in the current pass)
inline constexpr uint16_t kBusy = 1 << 4;        // being advanced or completed right now
inline constexpr uint16_t kPendingComplete = 1 << 5;  // Complete() asked while busy
inline constexpr uint16_t kPendingCallbacks = 1 << 6;
inline constexpr uint16_t kRelative = 1 << 7;
inline constexpr uint16_t kDead = 1 << 8;        // killed or done; reclaimed when the update reaches it
inline constexpr uint16_t kNested = 1 << 9;      // inside a sequence, which moves it
inline constexpr uint16_t kHasUpdate = 1 << 10;  // has an update callback
inline constexpr uint16_t kSequence = 1 << 11;   // the kind is Sequence (so that one test of the flags tells)
inline constexpr uint16_t kValue = 1 << 12;      // the kind is Value (likewise)
}  // namespace flag

union TweenValues;

// An ease outside the known ones eases linearly; kept as Linear, so that the
// update can index by it unchecked.
inline Ease KnownEase(Ease e) { return static_cast<int>(e) < kEaseCount ? e : Ease::Linear; }

struct alignas(64) TweenHot {
  // Root tweens' time, seconds run since creation with the delay included,
  // kept as where the manager's clock stood at creation (so that a frame
  // reads it and writes nothing) or, while paused, as the time itself.
  double base = 0;
  double duration = 0;  // one loop
  double rate = 0;      // 1 / duration of a value tween or delayed call (set once: only sequences grow)
  // The target's token; the tween ends once its object is gone. Owned by the slot's `life`.
  const LifeToken* life = nullptr;
  TweenValues* values = nullptr;  // the slot's value record (records never move)
  float delay = 0;
  int32_t loops = 1;
  uint32_t slot = kNoSlot;  // cold slot and value record; kNoSlot: a gap left by a reclaimed tween
  uint16_t flags = 0;
  TweenKind kind = TweenKind::Callback;
  ValueKind value = ValueKind::None;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  PlainWrite write = PlainWrite::Nothing;
  // Below this time since creation a started root value tween is between its start
  // and its end, where a frame only writes its value. Rounded down from the
  // exact time, so that a frame near the end always takes the exact path.
  float runsUntil = 0;

  bool Has(uint16_t f) const { return (flags & f) != 0; }
  void Set(uint16_t f, bool on) { flags = on ? static_cast<uint16_t>(flags | f) : static_cast<uint16_t>(flags & ~f); }
  // The target's object is gone: the tween must not touch it any more.
  bool TargetGone() const { return life && !life->target; }
  double FullLength() const {
    if (loops < 0) return std::numeric_limits<double>::infinity();
    return duration * loops;
  }
  // Works out runsUntil again after the delay, loops or duration changed.
  void Retime() {
    const double end = static_cast<double>(delay) + FullLength() - kTimeEpsilon;
    float f = static_cast<float>(end);
    if (static_cast<double>(f) > end) f = std::nextafter(f, -std::numeric_limits<float>::infinity());
    runsUntil = f;
  }
};

// A value handed to a std::function setter.
template <class T>
struct FunctionValue {
  std::function<void(T)> setter;
  T start;
  T end;
};

enum class TransformProperty : uint8_t { LocalPosition, Position, LocalScale };

struct TransformValue {
  Transform* transform;
  glm::vec3 start;
  glm::vec3 end;
  TransformProperty property;
  int8_t axis;  // 0..2: that coordinate alone (kept in start.x and end.x); -1: all three
};

static_assert(sizeof(TweenHot) == 64, "a hot record is one cache line");

// The value record of a slot; which member lives is told by the hot record's ValueKind.
union alignas(64) TweenValues {
  TweenValues() {}
  ~TweenValues() {}
  FunctionValue<float> f1;  // Float and Angle
  FunctionValue<glm::vec2> f2;
  FunctionValue<glm::vec3> f3;
  FunctionValue<glm::vec4> f4;
  TransformValue transform;
  TweenValue* custom;
};
static_assert(sizeof(TweenValues) == 64, "a value record is one cache line");

// The getter a std::function value reads its start from (empty: it starts from its own start).
union TweenGetter {
  TweenGetter() {}
  ~TweenGetter() {}
  std::function<float()> f1;
  std::function<glm::vec2()> f2;
  std::function<glm::vec3()> f3;
  std::function<glm::vec4()> f4;
};

// Small, so that a sequence's frame reads few lines of its timeline; the
// callbacks it names sit beside it.
struct SequenceItem {
  double at = 0;                // start on the sequence's timeline
  double length = 0;            // all loops of the nested tween; 0 for a callback
  uint32_t slot = kNoSlot;      // the nested tween, or kNoSlot for a callback
  uint32_t callback = kNoSlot;  // a callback's place in the slot's callbacks
};

struct alignas(64) TweenSlot {
  TweenSlot() = default;
  TweenSlot(const TweenSlot&) = delete;
  TweenSlot& operator=(const TweenSlot&) = delete;

  // What a sequence's frame reads comes first, within one cache line.
  uint64_t serial = 0;  // 0 once killed or free: handles to the slot are inert
  uint32_t parent = kNoSlot;  // owning sequence
  bool inUse = false;         // holds a tween, perhaps killed and not yet reclaimed
  bool fresh = true;  // sequence: nothing played yet, so time 0 counts as reached
  bool hasId = false;
  int64_t cycle = 0;  // sequence: loop and time within it last played
  double cycleTime = 0;
  // Sequence timeline, sorted by start; kept when the slot is reused.
  std::vector<SequenceItem> items;
  std::vector<std::function<void()>> callbacks;
  double lastInsert = 0;
  std::shared_ptr<LifeToken> life;
  std::function<void()> onStart, onUpdate, onComplete;
  const void* key = nullptr;
  uint64_t id = 0;
  TweenGetter getter;
  // A Custom value part, built in place.
  alignas(std::max_align_t) unsigned char storage[kValueBytes];
};

}  // namespace mk::detail
