#pragma once
// Actions handed to the main thread by worker threads (content loads,
// simulated SDK callbacks). Each engine has its own queue, drained once per
// frame; a worker keeps the queue it was given, so an action of an engine
// that is gone runs nowhere instead of in the next engine.
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace mk {

class MainThreadQueue {
 public:
  // Any thread.
  void Enqueue(std::function<void()> action);
  // Main thread: runs everything queued so far (actions queued meanwhile wait a frame).
  void Drain();
  size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::function<void()>> queue_;
};

class MainThreadDispatcher {
 public:
  // The current engine's queue, or null without one. Take it on the main
  // thread and hand it to the worker.
  static std::shared_ptr<MainThreadQueue> Queue();
  // Into the current engine's queue; from a worker only while that engine
  // surely lives (otherwise give the worker Queue()). Dropped without an engine.
  static void Enqueue(std::function<void()> action);
  static size_t Pending();
};

}  // namespace mk
