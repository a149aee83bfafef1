#pragma once
// Runs the tweens of one engine: a pool of tween slots advanced in the
// frame's Tweens phase, by scaled delta (game time) or unscaled delta (real
// time). Each Engine gets its own manager (one of its modules) the first
// time a tween is made in it (or when the app calls Of at start-up) and
// loses it with the engine, after the scene. Main thread only.
//
// The update walks one dense array of small hot records (timing, ease,
// flags) in creation order and touches a tween's value record and its
// target only to write the value; callbacks, getters, keys and sequence
// timelines sit in cold slots it reads when a tween starts, ends or has an
// update callback (see detail/TweenSlot.h).
//
// After warm-up nothing is allocated per tween per frame: slots sit on pages
// that are only ever added, the value part of a tween is built inside its
// slot, and the arrays the update walks keep their capacity.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenId.h"

namespace mk {

class Object;
class Sequence;

namespace detail {
struct TweenSlot;
struct TweenHot;
union TweenValues;
struct TweenFactory;
}  // namespace detail

class TweenManager : public EngineModule {
 public:
  // The manager of `engine`, made on first use.
  static TweenManager& Of(Engine& engine);
  // The current engine's manager, or null when there is no engine or it has
  // made no tween yet (then there is nothing to kill or complete either).
  static TweenManager* Current();

  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  // Ease of tweens that set none.
  Ease defaultEase = Ease::OutQuad;

  // Advances every tween; the engine calls this in its Tweens phase.
  void Update(float scaledDelta, float realDelta);
  // Grows the pool to hold `count` tweens, so that making them later allocates nothing.
  void Reserve(size_t count);

  // The group operations below act on tweens not nested in a sequence (a
  // sequence is found by its own target and id) and return how many they hit.
  int KillTarget(const void* target, bool complete = false);
  int KillTarget(const Object* target, bool complete = false) {
    return KillTarget(static_cast<const void*>(target), complete);
  }
  int KillId(TweenId id, bool complete = false);
  int CompleteTarget(const void* target, bool withCallbacks = true);
  int CompleteTarget(const Object* target, bool withCallbacks = true) {
    return CompleteTarget(static_cast<const void*>(target), withCallbacks);
  }
  int CompleteId(TweenId id, bool withCallbacks = true);
  bool IsTweening(const void* target) const;
  bool IsTweening(const Object* target) const { return IsTweening(static_cast<const void*>(target)); }
  bool IsTweeningId(TweenId id) const;
  int KillAll(bool complete = false);
  // Active tweens not nested in a sequence.
  size_t ActiveCount() const;

 private:
  friend class Engine;
  friend class Tween;
  friend class Sequence;
  friend struct detail::TweenFactory;
  struct Page;

  explicit TweenManager(Engine& engine);

  detail::TweenSlot& Slot(uint32_t index) const;
  detail::TweenValues& Values(uint32_t index) const;
  // The hot record of a slot in use; a reference that holds until the next tween is made.
  detail::TweenHot& Hot(uint32_t index);
  const detail::TweenHot& Hot(uint32_t index) const;
  // The live slot a handle names, or null.
  detail::TweenSlot* Resolve(const Tween& handle) const;
  // A root tween (not nested) that a handle may control, or null.
  detail::TweenSlot* Controllable(const Tween& handle, const char* what) const;
  // The live root tween at entry `i` of the hot array, or null (also when its target is gone).
  detail::TweenSlot* Root(size_t i) const;
  template <class Match, class Act>
  int ForEachRoot(Match&& match, Act&& act);
  uint32_t Allocate();
  void AddPage();

  // Moves the root tween at entry `i` of the hot array to its time on the clock of this update.
  void Advance(size_t i);
  // Writes the value of the running tween at entry `i` (fraction `t`, eased `e`) and handles what the setter asked.
  // Runs `write` (a setter of the running tween at entry `i`) and handles
  // what the setter asked; returns whether the tween is dead after it.
  // `index` is the tween's slot, `before` edits_ when the update planned the write.
  template <class Write>
  bool WriteRunning(size_t i, uint32_t index, Write&& write, uint64_t before);
  void AfterSetter(size_t i, uint32_t index);
  void Visit(size_t i);
  void RunChunk(size_t begin, size_t end);
  void Replan(size_t from, size_t end);
  void Step(uint32_t index, double position);
  bool SteadySequence(uint32_t index, double position);
  void StartValue(uint32_t index);
  void DestroyValue(uint32_t index);
  bool Goto(uint32_t index, double position, bool fire, bool finish);
  bool RunSequence(uint32_t index, double position, bool done, bool fire);
  bool RunSpan(uint32_t index, double from, double to, bool includeFrom, bool fire);
  void MoveChild(uint32_t index, double position, bool fire);
  void CompleteSlot(uint32_t index, bool withCallbacks);
  void KillSlot(uint32_t index, bool complete);
  // `edit`: counts as a change the update's plan must hear of (not for the
  // tween the walk is at ending by itself).
  void MarkDead(uint32_t index, bool edit = true);
  void Reclaim(uint32_t index);
  // Runs one step of a tween's life, logging and killing it if something throws.
  template <class F>
  bool Guard(uint32_t index, F&& f);
  bool Adopt(const Sequence& sequence, const Tween& child, double at, bool atEnd);

  Engine& engine_;
  std::vector<std::unique_ptr<Page>> pages_;
  // Tweens in creation order (and gaps left by reclaimed ones until the end
  // of the update), root and nested alike; the update moves the roots.
  std::vector<detail::TweenHot> hot_;
  // Where each slot's hot record is (kNoSlot for a free slot).
  std::vector<uint32_t> hotOf_;
  // The first gap in hot_ (SIZE_MAX when there is none), and how many there are.
  size_t firstGap_ = SIZE_MAX;
  size_t gaps_ = 0;
  std::vector<uint32_t> free_;
  // Slots reclaimed during an update; reused only after it, so that a
  // callback of the update never sees a new tween in a slot it just saw end.
  std::vector<uint32_t> freedDuringUpdate_;
  bool updating_ = false;
  // How many targets were ever lost when the last update started; while no
  // more are, no target of a tween can be gone, and the walk reads none.
  // kLookAtTargets: have the next update look at every one.
  static constexpr uint64_t kLookAtTargets = UINT64_MAX;
  uint64_t lossesAtStart_ = kLookAtTargets;
  bool lookAtTargets_ = true;
  // The clocks root tweens count their time on, scaled and real: where the
  // last update left them, and during an update where this one takes them.
  // A tween has had this update's frame once the walk is past its entry
  // (walkAt_), or when it was made during the update (from walkEnd_ on).
  double clock_[2] = {0, 0};
  double now_[2] = {0, 0};
  size_t walkAt_ = 0;
  size_t walkEnd_ = 0;
  // The clock a root tween at hot entry `at` reads now.
  double Now(const detail::TweenHot& h, size_t at) const;
  // Seconds a root tween has run, and setting them (around a change of clock or pause).
  double Elapsed(uint32_t index) const;
  void SetElapsed(uint32_t index, double elapsed);
  // Sets a flag that changes how a tween's time runs (paused, real time), keeping its time.
  void SetTimeFlag(uint32_t index, uint16_t flag, bool on);
  // The slot of the tween whose setter the update is running (none: UINT32_MAX).
  uint32_t writing_ = UINT32_MAX;
  // Counts every change a caller may make to a tween (and every kill), so
  // the update sees when its plan for the rest of a chunk may be stale.
  mutable uint64_t edits_ = 0;
};

}  // namespace mk
