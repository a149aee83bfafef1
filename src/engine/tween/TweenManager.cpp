#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/detail/TweenSlot.h"

namespace mk {

using detail::kNoSlot;
using detail::SequenceItem;
using detail::TweenKind;
using detail::TweenSlot;

namespace {

constexpr uint32_t kPageSize = 256;
// Frame steps are floats; this absorbs their rounding at loop ends and delays.
constexpr double kEpsilon = 1e-6;
// A frame that spans more loops of a sequence than this skips the middle ones.
constexpr int64_t kMaxLoopsPerStep = 64;

// Shared by all managers, so a handle kept from an engine that is gone never
// matches a tween of the next one.
uint64_t nextSerial = 0;

}  // namespace

struct TweenManager::Page {
  TweenSlot slots[kPageSize];
};

namespace {

struct Cycle {
  int64_t index;  // which loop
  double time;    // seconds into it
};

// Which loop `position` falls in and how far into it; at the end (`done`),
// the end of the last loop rather than the start of the one after.
Cycle LoopAt(const TweenSlot& s, double position, bool done) {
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

TweenManager::~TweenManager() = default;

TweenSlot& TweenManager::Slot(uint32_t index) const { return pages_[index / kPageSize]->slots[index % kPageSize]; }

TweenSlot* TweenManager::Resolve(const Tween& handle) const {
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
  const auto base = static_cast<uint32_t>(pages_.size() * kPageSize);
  pages_.push_back(std::make_unique<Page>());
  const size_t total = pages_.size() * kPageSize;
  // Every slot fits in each list, so none of them grows during an update.
  free_.reserve(total);
  freedDuringUpdate_.reserve(total);
  active_.reserve(total);
  for (uint32_t i = kPageSize; i-- > 0;) free_.push_back(base + i);
}

uint32_t TweenManager::Allocate() {
  if (free_.empty()) AddPage();
  const uint32_t index = free_.back();
  free_.pop_back();
  TweenSlot& s = Slot(index);
  s.serial = ++nextSerial;
  s.inUse = true;
  s.ease = defaultEase;
  active_.push_back(index);
  return index;
}

void TweenManager::Reclaim(uint32_t index) {
  TweenSlot& s = Slot(index);
  if (!s.inUse) return;
  s.inUse = false;
  s.serial = 0;
  for (const SequenceItem& item : s.items)
    if (item.slot != kNoSlot) Reclaim(item.slot);
  s.items.clear();  // keeps its capacity for the slot's next sequence
  s.DestroyValue();
  s.onStart = nullptr;
  s.onUpdate = nullptr;
  s.onComplete = nullptr;
  s.life.reset();
  s.kind = TweenKind::Callback;
  s.started = s.complete = s.paused = s.realTime = s.relative = false;
  s.busy = s.pendingComplete = s.pendingCallbacks = s.hasId = false;
  s.fresh = true;
  s.loopType = LoopType::Restart;
  s.loops = 1;
  s.duration = s.delay = s.elapsed = s.position = s.cycleTime = s.lastInsert = 0;
  s.cycle = 0;
  s.parent = kNoSlot;
  s.key = nullptr;
  s.id = 0;
  (updating_ ? freedDuringUpdate_ : free_).push_back(index);
}

void TweenManager::MarkDead(uint32_t index) {
  TweenSlot& s = Slot(index);
  s.serial = 0;
  for (const SequenceItem& item : s.items)
    if (item.slot != kNoSlot) MarkDead(item.slot);
}

void TweenManager::Update(float scaledDelta, float realDelta) {
  updating_ = true;
  // Entries leaving the list are blanked rather than moved during the walk,
  // so callbacks that look through the list see each tween once.
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    const uint32_t index = active_[i];
    TweenSlot& s = Slot(index);
    if (!s.inUse || s.parent != kNoSlot) {  // went with its sequence, or joined one
      active_[i] = kNoSlot;
      continue;
    }
    if (s.serial != 0) Step(index, s.realTime ? realDelta : scaledDelta);
    if (s.serial == 0) {
      Reclaim(index);
      active_[i] = kNoSlot;
    }
  }
  // Tweens made during this update (by callbacks) first move in the next one.
  size_t kept = 0;
  for (size_t i = 0; i < active_.size(); ++i) {
    const uint32_t index = active_[i];
    if (index == kNoSlot) continue;
    if (i >= count && (!Slot(index).inUse || Slot(index).parent != kNoSlot)) continue;
    active_[kept++] = index;
  }
  active_.resize(kept);
  updating_ = false;
  free_.insert(free_.end(), freedDuringUpdate_.begin(), freedDuringUpdate_.end());
  freedDuringUpdate_.clear();
}

TweenSlot* TweenManager::Root(size_t i) const {
  const uint32_t index = active_[i];
  if (index == kNoSlot) return nullptr;
  TweenSlot& s = Slot(index);
  return s.serial != 0 && s.parent == kNoSlot && !s.TargetGone() ? &s : nullptr;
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

void TweenManager::Step(uint32_t index, double delta) {
  TweenSlot& s = Slot(index);
  if (s.TargetGone()) {
    MarkDead(index);
    return;
  }
  if (s.paused) return;
  s.elapsed += delta;
  if (!s.started && s.elapsed < s.delay - kEpsilon) return;
  const double position = std::max(0.0, s.elapsed - s.delay);
  s.busy = true;
  const bool alive = Guard(index, [&] { return Goto(index, position, true, false); });
  s.busy = false;
  if (!alive || s.serial == 0) return;
  if (s.complete) {
    MarkDead(index);
    return;
  }
  if (s.pendingComplete) CompleteSlot(index, s.pendingCallbacks);
}

namespace {
// The linear fraction of the loop, played backwards on the odd loops of a yoyo.
float Fraction(const TweenSlot& s, int64_t cycle, double time) {
  if (s.duration <= 0) return 1.f;
  double f = std::clamp(time / s.duration, 0.0, 1.0);
  if (s.loopType == LoopType::Yoyo && (cycle & 1)) f = 1 - f;
  return static_cast<float>(f);
}
}  // namespace

bool TweenManager::Goto(uint32_t index, double position, bool fire, bool finish) {
  TweenSlot& s = Slot(index);
  if (!s.started) {
    s.started = true;
    if (s.value) s.value->Startup(s.relative);
    if (fire && s.onStart) {
      s.onStart();
      if (s.serial == 0) return false;
    }
  }
  const bool done = finish || position >= s.FullLength() - kEpsilon;
  if (done && !finish) position = s.FullLength();
  switch (s.kind) {
    case TweenKind::Value: {
      const Cycle c = LoopAt(s, position, done);
      s.value->Apply(Fraction(s, c.index, c.time), s.ease);
      break;
    }
    case TweenKind::Sequence:
      if (!RunSequence(index, position, done, fire)) return false;
      break;
    case TweenKind::Callback: break;
  }
  s.position = position;
  if (fire && s.onUpdate) {
    s.onUpdate();
    if (s.serial == 0) return false;
  }
  if (done && !s.complete) {
    s.complete = true;
    if (fire && s.onComplete) {
      s.onComplete();
      if (s.serial == 0) return false;
    }
  }
  return true;
}

bool TweenManager::RunSequence(uint32_t index, double position, bool done, bool fire) {
  TweenSlot& s = Slot(index);
  const double d = s.duration;
  const bool yoyo = s.loopType == LoopType::Yoyo;
  // Where on the timeline a moment of a loop lies: odd loops of a yoyo run backwards.
  auto timeline = [&](int64_t cycle, double time) { return yoyo && (cycle & 1) ? d - time : time; };
  const Cycle to = LoopAt(s, position, done);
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
        if (fire && reached && item.callback) {
          item.callback();
          if (seq.serial == 0) return false;
        }
        continue;
      }
      TweenSlot& child = Slot(item.slot);
      if (child.serial == 0 || child.complete) continue;
      if (child.TargetGone()) {
        MarkDead(item.slot);
        continue;
      }
      Goto(item.slot, std::clamp(to - item.at, 0.0, item.length), fire, false);
      if (seq.serial == 0) return false;
    }
    return true;
  }
  for (size_t i = items.size(); i-- > 0;) {
    const SequenceItem& item = items[i];
    if (item.at > from + kEpsilon) continue;
    if (item.slot == kNoSlot) {
      const bool reached = item.at < from - kEpsilon && item.at >= to - kEpsilon;
      if (fire && reached && item.callback) {
        item.callback();
        if (seq.serial == 0) return false;
      }
      continue;
    }
    TweenSlot& child = Slot(item.slot);
    if (child.serial == 0 || !child.started) continue;
    if (item.at + item.length < to - kEpsilon) continue;  // wholly before `to`: stays at its end
    if (child.TargetGone()) {
      MarkDead(item.slot);
      continue;
    }
    child.complete = false;
    Goto(item.slot, std::clamp(to - item.at, 0.0, item.length), false, false);
    if (seq.serial == 0) return false;
  }
  return true;
}

void TweenManager::CompleteSlot(uint32_t index, bool withCallbacks) {
  TweenSlot& s = Slot(index);
  if (s.serial == 0) return;
  // Asked from inside the tween's own callbacks: finish that step first.
  if (s.busy) {
    s.pendingComplete = true;
    s.pendingCallbacks = s.pendingCallbacks || withCallbacks;
    return;
  }
  if (s.TargetGone()) {
    MarkDead(index);
    return;
  }
  double end = s.FullLength();
  if (s.loops < 0) {
    const double d = s.duration;
    end = d > 0 ? (std::floor((s.started ? s.position : 0.0) / d) + 1) * d : 0.0;
  }
  s.busy = true;
  Guard(index, [&] { return Goto(index, end, withCallbacks, true); });
  s.busy = false;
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
  if (seq->started || seq->parent != kNoSlot) {
    log::Warn("[Tween] a sequence that has started or sits in another sequence cannot change");
    return false;
  }
  TweenSlot* c = Resolve(child);
  if (!c) {
    log::Warn("[Tween] a tween that is no longer active cannot join a sequence");
    return false;
  }
  if (c == seq || c->parent != kNoSlot || c->started) {
    log::Warn("[Tween] a tween that has started or sits in a sequence cannot join another");
    return false;
  }
  if (c->loops < 0) {
    log::Warn("[Tween] a tween with infinite loops plays once inside a sequence");
    c->loops = 1;
  }
  if (atEnd) at = seq->duration;
  at = std::max(0.0, at) + c->delay;
  c->delay = 0;
  c->elapsed = 0;
  c->paused = false;
  c->parent = sequence.slot_;
  const double length = c->FullLength();
  seq->duration = std::max(seq->duration, at + length);
  seq->lastInsert = at;
  auto place = std::upper_bound(seq->items.begin(), seq->items.end(), at,
                                [](double t, const SequenceItem& item) { return t < item.at; });
  seq->items.insert(place, SequenceItem{at, length, child.slot_, nullptr});
  return true;
}

template <class Match, class Act>
int TweenManager::ForEachRoot(Match&& match, Act&& act) {
  int hits = 0;
  // Only the tweens running now: ones made by completion callbacks stay.
  const size_t count = active_.size();
  for (size_t i = 0; i < count; ++i) {
    const TweenSlot* s = Root(i);
    if (!s || !match(*s)) continue;
    ++hits;
    act(active_[i]);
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
  for (size_t i = 0; i < active_.size(); ++i)
    if (const TweenSlot* s = Root(i); s && s->key == target) return true;
  return false;
}

bool TweenManager::IsTweeningId(TweenId id) const {
  for (size_t i = 0; i < active_.size(); ++i)
    if (const TweenSlot* s = Root(i); s && s->hasId && s->id == id.value()) return true;
  return false;
}

size_t TweenManager::ActiveCount() const {
  size_t n = 0;
  for (size_t i = 0; i < active_.size(); ++i)
    if (Root(i)) ++n;
  return n;
}

}  // namespace mk
