#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <iterator>
#include <memory>
#include <string>
#include <utility>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/detail/EaseCurve.h"
#include "engine/tween/detail/TweenSlot.h"
#include "engine/tween/detail/TweenValues.h"

namespace mk {

using namespace detail::flag;
using detail::FunctionValue;
using detail::kNoSlot;
using detail::SequenceItem;
using detail::TransformProperty;
using detail::TransformValue;
using detail::TweenHot;
using detail::TweenKind;
using detail::TweenSlot;
using detail::TweenValues;
using detail::ValueKind;

namespace {

constexpr uint32_t kPageSize = 256;
constexpr double kEpsilon = detail::kTimeEpsilon;
// A frame that spans more loops of a sequence than this skips the middle ones.
constexpr int64_t kMaxLoopsPerStep = 64;
// Tweens worked out together by the update.
constexpr size_t kChunk = 256;

// Shared by all managers, so a handle kept from an engine that is gone never
// matches a tween of the next one.
uint64_t nextSerial = 0;

}  // namespace

struct TweenManager::Page {
  TweenSlot slots[kPageSize];
  TweenValues values[kPageSize];
};

namespace {

struct Cycle {
  int64_t index;  // which loop
  double time;    // seconds into it
};

// Which loop `position` falls in and how far into it; at the end (`done`),
// the end of the last loop rather than the start of the one after.
// The helpers of the per-frame path are forced inline: as calls they cost
// as much as their work.
#define MK_TWEEN_INLINE [[gnu::always_inline]] inline

// The update's loops are built twice on x86-64, once for processors with
// AVX2 (x86-64-v3), picked when the game starts: the same values, as no
// multiply-add is fused, in fewer instructions and wider vectors.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define MK_TWEEN_CLONES [[gnu::target_clones("arch=x86-64-v3", "default")]]
#else
#define MK_TWEEN_CLONES
#endif

MK_TWEEN_INLINE Cycle LoopAt(const TweenHot& s, double position, bool done) {
  const double d = s.duration;
  if (d <= 0) return {done && s.loops > 0 ? s.loops - 1 : 0, 0};
  if (!done && position < d) return {0, position};  // the first loop, by far the commonest
  if (done) {
    if (s.loops >= 0) return {s.loops - 1, d};
    return {std::max<int64_t>(0, static_cast<int64_t>(std::ceil(position / d - kEpsilon)) - 1), d};
  }
  const auto index = static_cast<int64_t>(position / d);  // positions are never negative
  return {index, position - static_cast<double>(index) * d};
}

// The linear fraction of the loop, played backwards on the odd loops of a yoyo.
MK_TWEEN_INLINE float Fraction(const TweenHot& s, int64_t cycle, double time) {
  if (s.duration <= 0) return 1.f;
  double f = std::clamp(time / s.duration, 0.0, 1.0);
  if (s.loopType == LoopType::Yoyo && (cycle & 1)) f = 1 - f;
  return static_cast<float>(f);
}

glm::vec3 ReadProperty(const TransformValue& v) {
  switch (v.property) {
    case TransformProperty::LocalPosition: return v.transform->localPosition();
    case TransformProperty::Position: return v.transform->position();
    case TransformProperty::LocalScale: return v.transform->localScale();
  }
  return glm::vec3(0.f);
}

void WriteProperty(const TransformValue& v, glm::vec3 value) {
  switch (v.property) {
    case TransformProperty::LocalPosition: v.transform->SetLocalPosition(value); break;
    case TransformProperty::Position: v.transform->SetPosition(value); break;
    case TransformProperty::LocalScale: v.transform->SetLocalScale(value); break;
  }
}

// A transform's value at eased fraction `e`; `localMove` when it is known to
// be the local position whole, the commonest by far.
MK_TWEEN_INLINE void WriteTransform(const TransformValue& tv, bool localMove, float e) {
  if (localMove) {
    tv.transform->SetLocalPosition(detail::Lerp(tv.start, tv.end, e));
  } else if (tv.axis < 0) {
    WriteProperty(tv, detail::Lerp(tv.start, tv.end, e));
  } else {
    glm::vec3 p = ReadProperty(tv);
    p[tv.axis] = detail::Lerp(tv.start.x, tv.end.x, e);
    WriteProperty(tv, p);
  }
}

template <class T>
MK_TWEEN_INLINE void SetFunction(FunctionValue<T>& v, float e) {
  v.setter(detail::Lerp(v.start, v.end, e));
}

// Writes the value at linear fraction `t` of the loop, eased to `e`.
MK_TWEEN_INLINE void WriteValue(TweenValues& v, ValueKind kind, float t, float e, Ease ease) {
  switch (kind) {
    case ValueKind::Float:
    case ValueKind::Angle: SetFunction(v.f1, e); break;
    case ValueKind::Vec2: SetFunction(v.f2, e); break;
    case ValueKind::Vec3: SetFunction(v.f3, e); break;
    case ValueKind::Vec4: SetFunction(v.f4, e); break;
    case ValueKind::Transform: WriteTransform(v.transform, false, e); break;
    case ValueKind::Custom: v.custom->Apply(t, ease); break;  // shapes its own swings
    case ValueKind::None: break;
  }
}

MK_TWEEN_INLINE void ApplyValue(TweenValues& v, ValueKind kind, float t, Ease ease) {
  WriteValue(v, kind, t, kind == ValueKind::Custom ? 0.f : detail::EaseCurve(ease, t), ease);
}

// Fraction(LoopAt(position)) of a running tween (not at its end; in its
// first loop too, where it comes to position / duration), with
// multiplications by the cached 1 / duration in place of the divisions on
// the common path. Within a hair of a loop's end the exact division decides
// the loop, so a tween never shows the wrong end of a loop for a frame.
MK_TWEEN_INLINE float RunningFraction(const TweenHot& h, double position) {
  // A tween of no length has a rate of 0, and so takes the exact path below.
  const double q = position * h.rate;
  const auto index = static_cast<int64_t>(q);
  const double within = q - static_cast<double>(index);
  if (within < 1e-9 || within > 1 - 1e-9) {
    const Cycle c = LoopAt(h, position, false);
    return Fraction(h, c.index, c.time);
  }
  // Tweens of different lengths are at different loops, so which way a yoyo
  // runs is a coin toss to the branch predictor: pick it without a branch
  // (|1 - w| is exactly 1 - w here, and |0 - w| exactly w, for the
  // fraction w of the loop, which lies inside (0, 1) on this path).
  static_assert(static_cast<int>(LoopType::Yoyo) == 1 && static_cast<int>(LoopType::Restart) == 0);
  const bool back = (index & static_cast<int64_t>(h.loopType)) != 0;
  return static_cast<float>(std::fabs(static_cast<double>(back) - within));
}

// Eases `n` fractions laid side by side with one curve, picked once for the
// run rather than once a tween; the loop has no branch left in it, so the
// compiler works it a vector at a time.
using EaseRun = void (*)(const float* t, float* e, size_t n);

template <int E>
MK_TWEEN_CLONES void RunEase(const float* __restrict t, float* __restrict e, size_t n) {
  for (size_t j = 0; j < n; ++j) e[j] = detail::EaseCurve(static_cast<Ease>(E), t[j]);
}

template <size_t... E>
constexpr std::array<EaseRun, sizeof...(E)> MakeEaseRuns(std::index_sequence<E...>) {
  return {&RunEase<static_cast<int>(E)>...};
}

// One more than the eases: an unknown ease eases linearly.
constexpr auto kEaseRuns = MakeEaseRuns(std::make_index_sequence<kEaseCount + 1>{});

// Eases the chunk's tweens `eased` names (`count` of them, with the ease and
// the fraction of each at the same place in `ease` and `t`) a run of one
// ease after another, gathered by a counting sort; writes e by chunk place.
MK_TWEEN_CLONES void RunEasesSorted(const uint8_t* ease, const uint8_t* eased, size_t count, const float* t,
                                    float* e) {
  uint8_t order[kChunk];
  float sortedT[kChunk];
  float sortedE[kChunk];
  uint16_t first[kEaseCount + 1] = {};
  for (size_t j = 0; j < count; ++j) ++first[ease[j]];
  uint16_t sum = 0;
  for (uint16_t& f : first) sum = static_cast<uint16_t>(sum + std::exchange(f, sum));
  for (size_t j = 0; j < count; ++j) {
    const uint16_t at = first[ease[j]]++;
    order[at] = eased[j];
    sortedT[at] = t[j];
  }
  // first[x] is now where the run of ease x ends.
  uint16_t from = 0;
  for (size_t x = 0; x < std::size(first); ++x) {
    if (first[x] != from) kEaseRuns[x](sortedT + from, sortedE + from, first[x] - from);
    from = first[x];
  }
  for (size_t j = 0; j < count; ++j) e[order[j]] = sortedE[j];
}

// Reads the start from the getter, if any, and makes a relative end absolute.
template <class T>
void StartFunction(FunctionValue<T>& v, const std::function<T()>& getter, bool relative) {
  if (getter) v.start = getter();
  if (relative) v.end = v.start + v.end;
}

}  // namespace

TweenManager& TweenManager::Of(Engine& engine) { return engine.Module<TweenManager>(); }

TweenManager* TweenManager::Current() { return Engine::FindCurrentModule<TweenManager>(); }

TweenManager::TweenManager(Engine& engine) : engine_(engine) {
  // The engine's modules go after its scene, whose components may still
  // kill their tweens while they are destroyed; no frame runs after that.
  engine.AddSystem(FramePhase::Tweens, [this] {
    const TimeState& t = engine_.time();
    Update(t.deltaTime, t.unscaledDeltaTime);
  });
}

TweenManager::~TweenManager() {
  // Value parts are built by hand in their records, so they go by hand too.
  for (size_t i = 0; i < hot_.size(); ++i)
    if (hot_[i].slot != kNoSlot) DestroyValue(hot_[i].slot);
}

TweenSlot& TweenManager::Slot(uint32_t index) const { return pages_[index / kPageSize]->slots[index % kPageSize]; }

TweenValues& TweenManager::Values(uint32_t index) const {
  return pages_[index / kPageSize]->values[index % kPageSize];
}

TweenHot& TweenManager::Hot(uint32_t index) { return hot_[hotOf_[index]]; }
const TweenHot& TweenManager::Hot(uint32_t index) const { return hot_[hotOf_[index]]; }

TweenSlot* TweenManager::Resolve(const Tween& handle) const {
  ++edits_;  // whoever holds a live tween may change it
  if (handle.serial_ == 0 || handle.slot_ >= pages_.size() * kPageSize) return nullptr;
  TweenSlot& s = Slot(handle.slot_);
  return s.serial == handle.serial_ ? &s : nullptr;
}

TweenSlot* TweenManager::Controllable(const Tween& handle, const char* what) const {
  TweenSlot* s = Resolve(handle);
  if (s && s->parent != kNoSlot) {
    log::Warn(std::string("[Tween] ") + what + " on a tween inside a sequence is ignored; the sequence controls it");
    return nullptr;
  }
  return s;
}

void TweenManager::Reserve(size_t count) {
  while (pages_.size() * kPageSize < count) AddPage();
}

void TweenManager::AddPage() {
  ++edits_;  // the hot array may move
  const auto base = static_cast<uint32_t>(pages_.size() * kPageSize);
  pages_.push_back(std::make_unique<Page>());
  const size_t total = pages_.size() * kPageSize;
  // Every slot fits in each list, so none of them grows during an update:
  // a slot freed in an update is reused only after it, and the gaps left in
  // the hot array stay under a quarter of it or the number of slots.
  free_.reserve(total);
  freedDuringUpdate_.reserve(total);
  hot_.reserve(2 * total);  // gaps wait for a compaction (see Update)
  hotOf_.resize(total, kNoSlot);
  for (uint32_t i = kPageSize; i-- > 0;) free_.push_back(base + i);
}

uint32_t TweenManager::Allocate() {
  if (free_.empty()) AddPage();
  const uint32_t index = free_.back();
  free_.pop_back();
  TweenSlot& s = Slot(index);
  s.serial = ++nextSerial;
  s.inUse = true;
  hotOf_[index] = static_cast<uint32_t>(hot_.size());
  TweenHot& h = hot_.emplace_back();
  h.base = Now(h, hot_.size() - 1);  // made now: no time run yet
  h.slot = index;
  h.values = &Values(index);
  h.ease = detail::KnownEase(defaultEase);
  return index;
}

void TweenManager::StartValue(uint32_t index) {
  // The getter may make tweens (which may move the hot array), so nothing
  // of the hot record is held across it.
  const TweenHot& h = Hot(index);
  const bool relative = h.Has(kRelative);
  const ValueKind kind = h.value;
  TweenValues& v = Values(index);
  const TweenSlot& s = Slot(index);
  switch (kind) {
    case ValueKind::Float: StartFunction(v.f1, s.getter.f1, relative); break;
    case ValueKind::Angle:
      StartFunction(v.f1, s.getter.f1, relative);
      if (!relative) v.f1.end = detail::ShortTurn(v.f1.start, v.f1.end);
      break;
    case ValueKind::Vec2: StartFunction(v.f2, s.getter.f2, relative); break;
    case ValueKind::Vec3: StartFunction(v.f3, s.getter.f3, relative); break;
    case ValueKind::Vec4: StartFunction(v.f4, s.getter.f4, relative); break;
    case ValueKind::Transform: {
      TransformValue& tv = v.transform;
      const glm::vec3 now = ReadProperty(tv);
      if (tv.axis < 0) {
        tv.start = now;
        if (relative) tv.end = tv.start + tv.end;
      } else {
        tv.start.x = now[tv.axis];
        if (relative) tv.end.x = tv.start.x + tv.end.x;
      }
      break;
    }
    case ValueKind::Custom: v.custom->Startup(relative); break;
    case ValueKind::None: break;
  }
}

void TweenManager::DestroyValue(uint32_t index) {
  TweenHot& h = Hot(index);
  const ValueKind kind = h.value;
  h.value = ValueKind::None;
  h.write = detail::PlainWrite::Nothing;
  TweenValues& v = Values(index);
  TweenSlot& s = Slot(index);
  switch (kind) {
    case ValueKind::Float:
    case ValueKind::Angle:
      std::destroy_at(&v.f1);
      std::destroy_at(&s.getter.f1);
      break;
    case ValueKind::Vec2:
      std::destroy_at(&v.f2);
      std::destroy_at(&s.getter.f2);
      break;
    case ValueKind::Vec3:
      std::destroy_at(&v.f3);
      std::destroy_at(&s.getter.f3);
      break;
    case ValueKind::Vec4:
      std::destroy_at(&v.f4);
      std::destroy_at(&s.getter.f4);
      break;
    case ValueKind::Custom: v.custom->~TweenValue(); break;
    case ValueKind::Transform:
    case ValueKind::None: break;
  }
}

// Not an edit: only the tween the walk is at, and the tweens nested in it,
// are reclaimed, and the plan for the others holds none of them.
void TweenManager::Reclaim(uint32_t index) {
  TweenSlot& s = Slot(index);
  if (!s.inUse) return;
  s.inUse = false;
  s.serial = 0;
  for (const SequenceItem& item : s.items)
    if (item.slot != kNoSlot) Reclaim(item.slot);
  s.items.clear();  // keeps its capacity for the slot's next sequence
  s.callbacks.clear();
  DestroyValue(index);
  s.onStart = nullptr;
  s.onUpdate = nullptr;
  s.onComplete = nullptr;
  s.life.reset();
  s.hasId = false;
  s.fresh = true;
  s.cycleTime = s.lastInsert = 0;
  s.cycle = 0;
  s.parent = kNoSlot;
  s.key = nullptr;
  s.id = 0;
  // The hot record becomes a gap, dropped at the end of the update; the
  // slot's next tween gets a fresh record at the end of the array.
  const uint32_t at = hotOf_[index];
  hot_[at].slot = kNoSlot;
  hot_[at].flags = kDead;
  firstGap_ = std::min<size_t>(firstGap_, at);
  ++gaps_;
  hotOf_[index] = kNoSlot;
  (updating_ ? freedDuringUpdate_ : free_).push_back(index);
}

void TweenManager::MarkDead(uint32_t index, bool edit) {
  TweenSlot& s = Slot(index);
  if (!s.inUse) return;
  if (edit) ++edits_;
  s.serial = 0;
  Hot(index).flags |= kDead;
  for (const SequenceItem& item : s.items)
    if (item.slot != kNoSlot) MarkDead(item.slot, edit);
}

template <class F>
bool TweenManager::Guard(uint32_t index, F&& f) {
  try {
    return f();
  } catch (const std::exception& e) {
    log::Error(std::string("[Tween] a callback or setter failed, the tween is killed: ") + e.what());
  } catch (...) {
    log::Error("[Tween] a callback or setter failed, the tween is killed: unknown exception");
  }
  MarkDead(index);
  return false;
}

MK_TWEEN_INLINE void TweenManager::Advance(size_t i) {
  TweenHot& h = hot_[i];
  const uint32_t index = h.slot;
  if (h.TargetGone()) {
    MarkDead(index, false);  // its own end: the plan for the others holds
    return;
  }
  if (h.Has(kPaused)) return;
  const double elapsed = now_[h.Has(kRealTime)] - h.base;
  if (!h.Has(kStarted) && elapsed < h.delay - kEpsilon) return;
  const double position = std::max(0.0, elapsed - h.delay);
  // Starting, ending and update callbacks take the general path; so do
  // sequences, but for their commonest frame.
  const bool plain = (h.flags & (kStarted | kHasUpdate)) == kStarted && position < h.FullLength() - kEpsilon;
  if (!plain || h.kind == TweenKind::Sequence) {
    if (!plain || h.kind != TweenKind::Sequence || !SteadySequence(index, position)) Step(index, position);
    return;
  }
  // The common frame of a running tween: write the value and nothing else.
  if (h.kind != TweenKind::Value) return;
  const float t = RunningFraction(h, position);
  const ValueKind kind = h.value;
  const Ease ease = h.ease;
  WriteRunning(i, index, [&, values = h.values] { ApplyValue(*values, kind, t, ease); }, edits_);
}

template <class Write>
MK_TWEEN_INLINE bool TweenManager::WriteRunning(size_t i, uint32_t index, Write&& write, uint64_t before) {
  // The tween is busy while its setter runs, told by a member rather than a
  // flag so that the frame only reads the hot record.
  writing_ = index;
  // Guard's work written out, so that the compiler keeps this path in one piece.
  try {
    write();
  } catch (...) {
    writing_ = kNoSlot;
    Guard(index, []() -> bool { throw; });  // rethrown inside Guard, which logs it and kills the tween
    return true;
  }
  writing_ = kNoSlot;
  if (edits_ == before) return false;  // the setter asked nothing of any tween
  // It may have made tweens (moving the array) or controlled this one.
  if (hot_[i].flags & (kDead | kHasUpdate | kPendingComplete)) {
    AfterSetter(i, index);
    return hot_[i].slot != kNoSlot && hot_[i].Has(kDead);
  }
  return false;
}

// What a setter asked of its own tween.
[[gnu::noinline]] void TweenManager::AfterSetter(size_t i, uint32_t index) {
  if (hot_[i].Has(kDead)) return;
  if (hot_[i].Has(kHasUpdate)) {  // given one by the setter: it fires from this frame on
    TweenSlot& s = Slot(index);
    hot_[i].flags |= kBusy;
    if (!Guard(index, [&] {
          s.onUpdate();
          return true;
        }))
      return;
    if (s.serial == 0) return;
    hot_[i].flags &= ~kBusy;
  }
  if (hot_[i].Has(kPendingComplete)) CompleteSlot(index, hot_[i].Has(kPendingCallbacks));
}

// One step of the walk at entry `i`, whatever the tween there.
MK_TWEEN_INLINE void TweenManager::Visit(size_t i) {
  {
    const TweenHot& h = hot_[i];
    if (h.slot == kNoSlot || h.Has(kNested)) return;  // a gap, or moved by its sequence
    if (!h.Has(kDead)) Advance(i);
  }
  const TweenHot& h = hot_[i];  // Advance may have moved the array
  if (h.slot != kNoSlot && h.Has(kDead)) Reclaim(h.slot);
}

// The walk goes a chunk at a time in two passes. The first calls nothing:
// it finds the tweens whose frame is only a value to write, works out their
// fractions, and evaluates their eases grouped by ease, so that the
// branches inside the curves see one curve at a time. The second visits
// every tween in order and writes; tweens with more to do (starting,
// ending, callbacks, sequences) take the general path there. Setters and
// callbacks may change any tween: once one has (edits_ moved), the rest of
// the chunk is worked out afresh, one tween at a time.
MK_TWEEN_CLONES void TweenManager::RunChunk(size_t begin, size_t end) {
  // What the second pass does for each tween: the general path, only count
  // its time (a delayed call), or write a value of one of these kinds.
  // The writes follow PlainWrite's order, with the transforms last.
  enum : uint8_t {
    kSkip,  // a gap, or a tween its sequence moves
    kGeneral,
    kTimeOnly,
    kWriteFloat,
    kWriteVec2,
    kWriteVec3,
    kWriteVec4,
    kWriteCustom,
    kWriteTransform,
    kWriteLocalMove
  };
  using detail::PlainWrite;
  static_assert(kTimeOnly + static_cast<int>(PlainWrite::Nothing) == kTimeOnly &&
                kTimeOnly + static_cast<int>(PlainWrite::Custom) == kWriteCustom &&
                kTimeOnly + static_cast<int>(PlainWrite::LocalMove) == kWriteLocalMove);
  const double now[2] = {now_[0], now_[1]};
  const size_t n = end - begin;
  // Whether a target may be gone, as far as this chunk's own writes go: an
  // earlier chunk's setters or callbacks may have destroyed objects.
  const bool look = lookAtTargets_ || LifeToken::Losses() != lossesAtStart_;
  uint8_t what[kChunk];
  uint8_t ease[kChunk];    // of each tween `eased` names, in the same order
  uint8_t eased[kChunk];  // the tweens whose ease is to be evaluated, in order
  float t[kChunk];
  float e[kChunk];
  float easedT[kChunk];  // the fractions of the tweens `eased` names, side by side
  float sortedE[kChunk];
  double elapsed[kChunk];
  TweenValues* values[kChunk];
  static_assert(kEaseCount + 1 <= 32, "one bit for each ease and one for an unknown ease");
  uint32_t easesSeen = 0;  // a bit set, rather than counts, keeps the walk free of memory round trips
  size_t easedCount = 0;
  bool anyTransform = false;
  for (size_t k = 0; k < n; ++k) {
    const TweenHot& h = hot_[begin + k];
    // Gaps, sequences and delayed calls carry flags that fail this test too.
    if ((h.flags & (kStarted | kPaused | kHasUpdate | kNested | kDead | kValue)) != (kStarted | kValue)) {
      what[k] = h.slot == kNoSlot || h.Has(kNested) ? kSkip : kGeneral;
      continue;
    }
    elapsed[k] = now[(h.flags & kRealTime) != 0] - h.base;
    if (elapsed[k] >= static_cast<double>(h.runsUntil)) {
      what[k] = kGeneral;
      continue;
    }
    // A started tween is at most kEpsilon short of its delay, and so takes
    // the exact path of RunningFraction, which clamps.
    t[k] = RunningFraction(h, elapsed[k] - h.delay);
    values[k] = h.values;
    __builtin_prefetch(values[k]);
    if (look) __builtin_prefetch(h.life);  // never faults, even on null
    what[k] = static_cast<uint8_t>(kTimeOnly + static_cast<int>(h.write));
    anyTransform |= what[k] >= kWriteTransform;
    // A custom value eases itself; its eased fraction goes unused.
    ease[easedCount] = static_cast<uint8_t>(h.ease);  // a known ease (see KnownEase)
    easesSeen |= 1u << ease[easedCount];
    easedT[easedCount] = t[k];
    eased[easedCount++] = static_cast<uint8_t>(k);
  }
  // The curves one ease after another, over the fractions gathered side by
  // side: in order when the chunk has one ease (the usual case), else by a
  // counting sort on the ease.
  if (easesSeen != 0 && (easesSeen & (easesSeen - 1)) == 0) {
    kEaseRuns[ease[0]](easedT, sortedE, easedCount);
    for (size_t j = 0; j < easedCount; ++j) e[eased[j]] = sortedE[j];
  } else if (easesSeen != 0) {
    RunEasesSorted(ease, eased, easedCount, easedT, e);
  }
  // By now the value records have arrived: ask for the transforms they name.
  // A chunk of transform writes alone (the commonest) runs no outside code,
  // so nothing can change under it but a target found gone.
  bool ownWritesOnly = anyTransform;
  if (anyTransform)
    for (size_t k = 0; k < n; ++k) {
      if (what[k] < kWriteTransform) {
        ownWritesOnly &= what[k] == kSkip;
        continue;
      }
      __builtin_prefetch(values[k]->transform.transform);
    }
  TweenHot* const chunk = hot_.data() + begin;
  if (ownWritesOnly) {
    for (size_t k = 0; k < n; ++k) {
      if (what[k] < kWriteTransform) continue;
      TweenHot& h = chunk[k];
      if (look && h.TargetGone()) {  // objects die without telling the tweens
        walkAt_ = begin + k + 1;
        const uint32_t index = h.slot;
        MarkDead(index);
        Reclaim(index);
        return Replan(begin + k + 1, end);
      }
      WriteTransform(values[k]->transform, what[k] == kWriteLocalMove, e[k]);
    }
    walkAt_ = end;
    return;
  }

  // While no tween is changed (edits_ holds still) the plan holds and the
  // array has not moved (a new page, which moves it, counts as a change).
  const uint64_t planned = edits_;
  for (size_t k = 0; k < n; ++k) {
    const uint8_t w = what[k];
    walkAt_ = begin + k + 1;  // what runs from here on sees this tween as having had its frame
    if (w <= kGeneral) {
      if (w == kSkip) continue;
      Visit(begin + k);
      if (edits_ != planned) return Replan(begin + k + 1, end);
      continue;
    }
    TweenHot& h = chunk[k];
    if (h.TargetGone()) {  // setters and callbacks may destroy objects
      const uint32_t index = h.slot;
      MarkDead(index, false);
      Reclaim(index);  // whatever its callbacks held going may change tweens
      if (edits_ != planned) return Replan(begin + k + 1, end);
      continue;
    }
    TweenValues& v = *values[k];  // a tween of no value (kTimeOnly) writes nothing below
    bool dead = false;
    // The two commonest kinds first, as tests the branch predictor learns,
    // rather than as a jump through a table.
    if (w == kWriteFloat) {
      dead = WriteRunning(begin + k, h.slot, [&] { SetFunction(v.f1, e[k]); }, planned);
    } else if (w >= kWriteTransform) {
      WriteTransform(v.transform, w == kWriteLocalMove, e[k]);  // runs no outside code
      continue;
    } else {
      switch (w) {
        case kWriteVec2: dead = WriteRunning(begin + k, h.slot, [&] { SetFunction(v.f2, e[k]); }, planned); break;
        case kWriteVec3: dead = WriteRunning(begin + k, h.slot, [&] { SetFunction(v.f3, e[k]); }, planned); break;
        case kWriteVec4: dead = WriteRunning(begin + k, h.slot, [&] { SetFunction(v.f4, e[k]); }, planned); break;
        case kWriteCustom:
          dead = WriteRunning(begin + k, h.slot, [&, ease = h.ease] { v.custom->Apply(t[k], ease); }, planned);
          break;
      }
    }
    if (edits_ != planned) {  // the setter asked something of a tween
      if (dead) Reclaim(hot_[begin + k].slot);  // the setter may have moved the array
      return Replan(begin + k + 1, end);
    }
  }
}

// The rest of a chunk once its plan may be stale: one tween at a time.
void TweenManager::Replan(size_t from, size_t end) {
  for (size_t i = from; i < end; ++i) {
    walkAt_ = i + 1;
    Visit(i);
  }
}

void TweenManager::Update(float scaledDelta, float realDelta) {
  updating_ = true;
  // A target lost since the last update started (during it, perhaps after
  // its tween was walked) is found by looking at every tween's this time.
  const uint64_t losses = LifeToken::Losses();
  lookAtTargets_ = losses != lossesAtStart_;
  lossesAtStart_ = losses;
  // Records of tweens that end become gaps rather than moving during the
  // walk, so callbacks that look through the array see each tween once.
  // Tweens made during this update (by callbacks) first move in the next one.
  const size_t count = hot_.size();
  now_[0] = clock_[0] + static_cast<double>(scaledDelta);
  now_[1] = clock_[1] + static_cast<double>(realDelta);
  walkAt_ = 0;
  walkEnd_ = count;
  for (size_t begin = 0; begin < count; begin += kChunk) RunChunk(begin, std::min(count, begin + kChunk));
  // A gap costs the walk one test; compacting copies every record after the
  // first gap, so it waits until a quarter of the array is gaps (or there
  // are more records than slots), which keeps tweens that come and go cheap.
  if (gaps_ > 0 && (gaps_ * 4 > hot_.size() || hot_.size() > pages_.size() * kPageSize)) {
    size_t kept = firstGap_;
    for (size_t i = firstGap_; i < hot_.size(); ++i) {
      const uint32_t slot = hot_[i].slot;
      if (slot == kNoSlot) continue;
      if (kept != i) {
        hot_[kept] = hot_[i];
        hotOf_[slot] = static_cast<uint32_t>(kept);
      }
      ++kept;
    }
    hot_.resize(kept);
    firstGap_ = SIZE_MAX;
    gaps_ = 0;
  }
  clock_[0] = now_[0];
  clock_[1] = now_[1];
  updating_ = false;
  free_.insert(free_.end(), freedDuringUpdate_.begin(), freedDuringUpdate_.end());
  freedDuringUpdate_.clear();
}

double TweenManager::Now(const TweenHot& h, size_t at) const {
  const int clock = h.Has(kRealTime) ? 1 : 0;
  return updating_ && (at < walkAt_ || at >= walkEnd_) ? now_[clock] : clock_[clock];
}

double TweenManager::Elapsed(uint32_t index) const {
  const TweenHot& h = Hot(index);
  return h.Has(kPaused) ? h.base : Now(h, hotOf_[index]) - h.base;
}

void TweenManager::SetElapsed(uint32_t index, double elapsed) {
  TweenHot& h = Hot(index);
  h.base = h.Has(kPaused) ? elapsed : Now(h, hotOf_[index]) - elapsed;
}

void TweenManager::SetTimeFlag(uint32_t index, uint16_t flag, bool on) {
  const double elapsed = Elapsed(index);
  Hot(index).Set(flag, on);
  SetElapsed(index, elapsed);
}

TweenSlot* TweenManager::Root(size_t i) const {
  const TweenHot& h = hot_[i];
  if (h.slot == kNoSlot || h.Has(kDead) || h.Has(kNested) || h.TargetGone()) return nullptr;
  return &Slot(h.slot);
}


// The frame of a running sequence that stays within the loop it played last
// frame, forwards in it: Step's work without going through Goto and
// RunSequence. Returns false, having done nothing, for any other frame.
bool TweenManager::SteadySequence(uint32_t index, double position) {
  TweenSlot& s = Slot(index);
  const TweenHot& h = Hot(index);
  const double d = h.duration;
  if (s.fresh || d <= 0) return false;
  const Cycle to = LoopAt(h, position, false);
  if (to.index != s.cycle || to.time < s.cycleTime) return false;
  // Odd loops of a yoyo run the timeline backwards.
  const bool back = h.loopType == LoopType::Yoyo && (to.index & 1);
  const double from = back ? d - s.cycleTime : s.cycleTime;
  const double until = back ? d - to.time : to.time;
  Hot(index).flags |= kBusy;
  const bool alive = Guard(index, [&] { return RunSpan(index, from, until, false, true); });
  if (!alive || s.serial == 0) return true;
  s.cycleTime = to.time;
  TweenHot& after = Hot(index);  // callbacks may have moved the array
  after.flags &= ~kBusy;
  if (after.Has(kPendingComplete)) CompleteSlot(index, after.Has(kPendingCallbacks));
  return true;
}

void TweenManager::Step(uint32_t index, double position) {
  Hot(index).flags |= kBusy;
  const bool alive = Guard(index, [&] { return Goto(index, position, true, false); });
  if (!alive || Slot(index).serial == 0) return;
  TweenHot& h = Hot(index);
  h.flags &= ~kBusy;
  if (h.Has(kComplete)) {
    MarkDead(index, false);  // its own end: the plan for the others holds
    return;
  }
  if (h.Has(kPendingComplete)) CompleteSlot(index, h.Has(kPendingCallbacks));
}

bool TweenManager::Goto(uint32_t index, double position, bool fire, bool finish) {
  TweenSlot& s = Slot(index);
  if (!Hot(index).Has(kStarted)) {
    Hot(index).flags |= kStarted;
    StartValue(index);
    if (fire && s.onStart) {
      s.onStart();
      if (s.serial == 0) return false;
    }
  }
  const TweenHot& h = Hot(index);  // held only until outside code runs
  const double full = h.FullLength();
  const bool done = finish || position >= full - kEpsilon;
  if (done && !finish) position = full;
  switch (h.kind) {
    case TweenKind::Value: {
      const Cycle c = LoopAt(h, position, done);
      ApplyValue(*h.values, h.value, Fraction(h, c.index, c.time), h.ease);
      break;
    }
    case TweenKind::Sequence:
      if (!RunSequence(index, position, done, fire)) return false;
      break;
    case TweenKind::Callback: break;
  }
  if (fire && Hot(index).Has(kHasUpdate)) {
    s.onUpdate();
    if (s.serial == 0) return false;
  }
  if (done && !Hot(index).Has(kComplete)) {
    Hot(index).flags |= kComplete;
    if (fire && s.onComplete) {
      s.onComplete();
      if (s.serial == 0) return false;
    }
  }
  return true;
}

bool TweenManager::RunSequence(uint32_t index, double position, bool done, bool fire) {
  TweenSlot& s = Slot(index);
  const double d = Hot(index).duration;
  const bool yoyo = Hot(index).loopType == LoopType::Yoyo;
  // Where on the timeline a moment of a loop lies: odd loops of a yoyo run backwards.
  auto timeline = [&](int64_t cycle, double time) { return yoyo && (cycle & 1) ? d - time : time; };
  const Cycle to = LoopAt(Hot(index), position, done);
  Cycle at = s.fresh ? Cycle{0, 0} : Cycle{s.cycle, s.cycleTime};
  bool includeFrom = s.fresh;
  s.fresh = false;
  // Skipping an even number of loops leaves the timeline where it was.
  const int64_t gap = to.index - at.index;
  if (gap > kMaxLoopsPerStep || gap < -kMaxLoopsPerStep) at.index += (gap - (gap > 0 ? 2 : -2)) / 2 * 2;

  while (at.index < to.index) {
    if (!RunSpan(index, timeline(at.index, at.time), timeline(at.index, d), includeFrom, fire)) return false;
    ++at.index;
    at.time = 0;
    includeFrom = !yoyo;
    // A restarting loop puts every nested tween back to its start, silently.
    if (!yoyo && !RunSpan(index, d, 0, false, false)) return false;
  }
  while (at.index > to.index) {  // only nested sequences go back, inside a parent's yoyo
    if (!RunSpan(index, timeline(at.index, at.time), timeline(at.index, 0), false, fire)) return false;
    --at.index;
    at.time = d;
    includeFrom = false;
    if (!yoyo && !RunSpan(index, 0, d, true, false)) return false;
  }
  if (!RunSpan(index, timeline(at.index, at.time), timeline(to.index, to.time), includeFrom, fire)) return false;
  // A nested sequence its parent took back to the start plays its time 0 again next time.
  s.fresh = !done && to.index == 0 && to.time <= 0 && (s.cycle > 0 || s.cycleTime > 0);
  s.cycle = to.index;
  s.cycleTime = to.time;
  return true;
}

// Goto for a nested tween, with its commonest move (a running value tween
// that stays short of its end and fires nothing) written out: the same values.
MK_TWEEN_INLINE void TweenManager::MoveChild(uint32_t index, double position, bool fire) {
  const TweenHot& h = Hot(index);
  const bool quiet = !fire || !h.Has(kHasUpdate);
  if ((h.flags & (kStarted | kValue)) == (kStarted | kValue) && quiet && position < h.FullLength() - kEpsilon) {
    const Cycle c = LoopAt(h, position, false);
    ApplyValue(*h.values, h.value, Fraction(h, c.index, c.time), h.ease);
    return;
  }
  Goto(index, position, fire, false);
}

// Plays the timeline of sequence `index` from `from` to `to`. Forwards, each
// nested tween reached is moved (firing its callbacks) and each callback
// passed fires; a callback exactly at `from` fires only with `includeFrom`.
// Backwards, nested tweens are set silently and passed callbacks fire.
bool TweenManager::RunSpan(uint32_t index, double from, double to, bool includeFrom, bool fire) {
  TweenSlot& seq = Slot(index);
  const std::vector<SequenceItem>& items = seq.items;  // fixed once the sequence has started
  if (to >= from) {
    for (size_t i = 0; i < items.size(); ++i) {
      const SequenceItem& item = items[i];
      if (item.at > to + kEpsilon) break;
      if (item.slot == kNoSlot) {
        const bool reached = item.at > from + kEpsilon || (includeFrom && item.at >= from - kEpsilon);
        if (fire && reached && seq.callbacks[item.callback]) {
          seq.callbacks[item.callback]();
          if (seq.serial == 0) return false;
        }
        continue;
      }
      // A nested tween is reclaimed only with its sequence, so its hot record tells whether it was killed.
      const TweenHot& child = Hot(item.slot);
      if (child.Has(kDead) || child.Has(kComplete)) continue;
      if (child.TargetGone()) {
        MarkDead(item.slot);
        continue;
      }
      MoveChild(item.slot, std::clamp(to - item.at, 0.0, item.length), fire);
      if (seq.serial == 0) return false;
    }
    return true;
  }
  for (size_t i = items.size(); i-- > 0;) {
    const SequenceItem& item = items[i];
    if (item.at > from + kEpsilon) continue;
    if (item.slot == kNoSlot) {
      const bool reached = item.at < from - kEpsilon && item.at >= to - kEpsilon;
      if (fire && reached && seq.callbacks[item.callback]) {
        seq.callbacks[item.callback]();
        if (seq.serial == 0) return false;
      }
      continue;
    }
    TweenHot& child = Hot(item.slot);
    if (child.Has(kDead) || !child.Has(kStarted)) continue;
    if (item.at + item.length < to - kEpsilon) continue;  // wholly before `to`: stays at its end
    if (child.TargetGone()) {
      MarkDead(item.slot);
      continue;
    }
    child.flags &= ~kComplete;
    MoveChild(item.slot, std::clamp(to - item.at, 0.0, item.length), false);
    if (seq.serial == 0) return false;
  }
  return true;
}

void TweenManager::CompleteSlot(uint32_t index, bool withCallbacks) {
  if (Slot(index).serial == 0) return;
  ++edits_;
  TweenHot& h = Hot(index);
  // Asked from inside the tween's own callbacks or setter: finish that step first.
  if (h.Has(kBusy) || index == writing_) {
    h.flags |= kPendingComplete;
    if (withCallbacks) h.flags |= kPendingCallbacks;
    return;
  }
  if (h.TargetGone()) {
    MarkDead(index);
    return;
  }
  double end = h.FullLength();
  if (h.loops < 0) {
    const double d = h.duration;
    // Only root tweens are completed, and a root's last position played follows from its time.
    const double position = h.Has(kStarted) ? std::max(0.0, Elapsed(index) - h.delay) : 0.0;
    end = d > 0 ? (std::floor(position / d) + 1) * d : 0.0;
  }
  h.flags |= kBusy;
  Guard(index, [&] { return Goto(index, end, withCallbacks, true); });
  if (Slot(index).inUse) Hot(index).flags &= ~kBusy;
  MarkDead(index);
}

void TweenManager::KillSlot(uint32_t index, bool complete) {
  if (complete)
    CompleteSlot(index, true);
  else
    MarkDead(index);
}

bool TweenManager::Adopt(const Sequence& sequence, const Tween& child, double at, bool atEnd) {
  TweenSlot* seq = Resolve(sequence);
  if (!seq) return false;
  if (Hot(sequence.slot_).Has(kStarted) || seq->parent != kNoSlot) {
    log::Warn("[Tween] a sequence that has started or sits in another sequence cannot change");
    return false;
  }
  TweenSlot* c = Resolve(child);
  if (!c) {
    log::Warn("[Tween] a tween that is no longer active cannot join a sequence");
    return false;
  }
  if (c == seq || c->parent != kNoSlot || Hot(child.slot_).Has(kStarted)) {
    log::Warn("[Tween] a tween that has started or sits in a sequence cannot join another");
    return false;
  }
  TweenHot& ch = Hot(child.slot_);
  if (ch.loops < 0) {
    log::Warn("[Tween] a tween with infinite loops plays once inside a sequence");
    ch.loops = 1;
  }
  TweenHot& sh = Hot(sequence.slot_);
  if (atEnd) at = sh.duration;
  at = std::max(0.0, at) + ch.delay;
  ch.delay = 0;
  ch.Retime();
  ch.base = 0;  // unused while nested
  ch.Set(kPaused, false);
  ch.Set(kNested, true);
  c->parent = sequence.slot_;
  const double length = ch.FullLength();
  sh.duration = std::max(sh.duration, at + length);
  seq->lastInsert = at;
  auto place = std::upper_bound(seq->items.begin(), seq->items.end(), at,
                                [](double t, const SequenceItem& item) { return t < item.at; });
  seq->items.insert(place, SequenceItem{at, length, child.slot_, kNoSlot});
  return true;
}

template <class Match, class Act>
int TweenManager::ForEachRoot(Match&& match, Act&& act) {
  int hits = 0;
  // Only the tweens running now: ones made by completion callbacks stay.
  const size_t count = hot_.size();
  for (size_t i = 0; i < count; ++i) {
    const TweenSlot* s = Root(i);
    if (!s || !match(*s)) continue;
    ++hits;
    act(hot_[i].slot);
  }
  return hits;
}

int TweenManager::KillTarget(const void* target, bool complete) {
  if (!target) return 0;
  return ForEachRoot([&](const TweenSlot& s) { return s.key == target; },
                     [&](uint32_t index) { KillSlot(index, complete); });
}

int TweenManager::KillId(TweenId id, bool complete) {
  return ForEachRoot([&](const TweenSlot& s) { return s.hasId && s.id == id.value(); },
                     [&](uint32_t index) { KillSlot(index, complete); });
}

int TweenManager::CompleteTarget(const void* target, bool withCallbacks) {
  if (!target) return 0;
  return ForEachRoot([&](const TweenSlot& s) { return s.key == target; },
                     [&](uint32_t index) { CompleteSlot(index, withCallbacks); });
}

int TweenManager::CompleteId(TweenId id, bool withCallbacks) {
  return ForEachRoot([&](const TweenSlot& s) { return s.hasId && s.id == id.value(); },
                     [&](uint32_t index) { CompleteSlot(index, withCallbacks); });
}

int TweenManager::KillAll(bool complete) {
  return ForEachRoot([](const TweenSlot&) { return true; }, [&](uint32_t index) { KillSlot(index, complete); });
}

bool TweenManager::IsTweening(const void* target) const {
  if (!target) return false;
  for (size_t i = 0; i < hot_.size(); ++i)
    if (const TweenSlot* s = Root(i); s && s->key == target) return true;
  return false;
}

bool TweenManager::IsTweeningId(TweenId id) const {
  for (size_t i = 0; i < hot_.size(); ++i)
    if (const TweenSlot* s = Root(i); s && s->hasId && s->id == id.value()) return true;
  return false;
}

size_t TweenManager::ActiveCount() const {
  size_t n = 0;
  for (size_t i = 0; i < hot_.size(); ++i)
    if (Root(i)) ++n;
  return n;
}

}  // namespace mk
