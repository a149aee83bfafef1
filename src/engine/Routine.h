#pragma once
// Resumable routines as C++20 coroutines. A routine starts eagerly: calling
// it runs it to its first wait before the call returns. Hand it to
// Component::StartRoutine, which keeps it running until it returns, is
// stopped, or its host's object becomes inactive or is destroyed.
//
// Write routines as member or free functions; a lambda coroutine's captures
// die with the lambda, so never start one from a temporary lambda.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

namespace mk {

struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

enum class WaitKind : uint8_t { None, NextFrame, GameSeconds, RealSeconds, EndOfFrame, Condition, Routine };

struct RoutineWait {
  WaitKind kind = WaitKind::None;
  double until = 0;          // clock value to reach, for the two second waits
  uint64_t frameSet = 0;     // frame in which the wait began
  uint64_t other = 0;        // routine id, for WaitKind::Routine
  std::function<bool()> condition;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  ~Routine();

  bool Done() const { return !h_ || h_.done(); }
  Handle Release() { auto h = h_; h_ = nullptr; return h; }

 private:
  explicit Routine(Handle h) : h_(h) {}
  Handle h_;
};

namespace detail {
// Fills the waiting routine's wait record from the running engine's clocks.
void BeginWait(Routine::Handle h, WaitKind kind, double seconds);
bool IsRoutineRunning(uint64_t id);

template <WaitKind K>
struct TimedWait {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { BeginWait(h, K, seconds); }
  void await_resume() const noexcept {}
};
}  // namespace detail

// co_await WaitForSeconds{1.5}: seconds of scaled game time (frozen at time scale 0).
struct WaitForSeconds : detail::TimedWait<WaitKind::GameSeconds> {
  explicit WaitForSeconds(double s) { seconds = s; }
};
// Seconds of real time, whatever the time scale.
struct WaitForSecondsRealtime : detail::TimedWait<WaitKind::RealSeconds> {
  explicit WaitForSecondsRealtime(double s) { seconds = s; }
};
// Resumes in the next frame's routine phase.
struct NextFrame : detail::TimedWait<WaitKind::NextFrame> {};
// Resumes after this frame has been rendered.
struct WaitForEndOfFrame : detail::TimedWait<WaitKind::EndOfFrame> {};

// Resumes in the first routine phase, from the next frame on, where the condition holds.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// co_await a started routine's handle to wait for its end.
struct WaitForRoutine {
  RoutineHandle routine;
  bool await_ready() const { return !detail::IsRoutineRunning(routine.id); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
inline WaitForRoutine operator co_await(RoutineHandle h) { return WaitForRoutine{h}; }

}  // namespace mk
