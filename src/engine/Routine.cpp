/*
 * Manages the lifetime of coroutine frames and records what a suspended routine waits for. Each
 * await_suspend calls BeginWait, which fills the record in the routine's promise from the current
 * engine's clocks.
 */
#include "engine/Routine.h"

#include "engine/Engine.h"

namespace mk {

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    // The old frame has no other owner, so it must go before its handle is overwritten.
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

namespace detail {

void BeginWait(Routine::Handle h, WaitKind kind, double seconds) {
  RoutineWait& w = h.promise().wait;
  // Drops the condition or routine id left by an earlier wait.
  w = {};
  w.kind = kind;
  Engine* e = Engine::Current();
  if (!e) return;
  const TimeState& t = e->time();
  w.frameSet = t.frameCount;
  // With the clock at 10, a wait of 1.5 seconds ends at 11.5.
  if (kind == WaitKind::GameSeconds) w.until = t.time + seconds;
  if (kind == WaitKind::RealSeconds) w.until = t.unscaledTime + seconds;
}

bool IsRoutineRunning(uint64_t id) {
  Engine* e = Engine::Current();
  return e && e->IsRoutineRunning(id);
}

}  // namespace detail

void WaitUntil::await_suspend(Routine::Handle h) const {
  detail::BeginWait(h, WaitKind::Condition, 0);
  // Set after BeginWait, which would clear it.
  h.promise().wait.condition = condition;
}

void WaitForRoutine::await_suspend(Routine::Handle h) const {
  detail::BeginWait(h, WaitKind::Routine, 0);
  h.promise().wait.other = routine.id;
}

}  // namespace mk
