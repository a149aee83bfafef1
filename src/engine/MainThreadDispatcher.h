#pragma once
// Actions handed to the main thread by worker threads (content loads,
// simulated SDK callbacks). Thread-safe; drained once per frame.
#include <functional>
#include <mutex>
#include <vector>

namespace mk {

class MainThreadDispatcher {
 public:
  // Any thread.
  static void Enqueue(std::function<void()> action);
  // Main thread: runs everything queued so far (actions queued meanwhile wait a frame).
  static void Drain();
  static size_t Pending();
};

}  // namespace mk
