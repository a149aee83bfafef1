/*
 * Worker threads append actions under a mutex, and the draining thread swaps the whole batch out
 * and runs it in order. The static functions reach the queue through the current engine.
 */
#include "engine/MainThreadDispatcher.h"

#include "engine/Engine.h"
#include "engine/Log.h"

namespace mk {

void MainThreadQueue::Enqueue(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  queue_.push_back(std::move(action));
}

void MainThreadQueue::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(mutex_);
    // The actions run after the lock is released, so one of them can call Enqueue without
    // deadlocking on the non-recursive mutex.
    batch.swap(queue_);
  }
  for (auto& a : batch) {
    try {
      if (a) a();
    } catch (const std::exception& e) {
      log::Error(std::string("[MainThread] queued action threw: ") + e.what());
    }
  }
}

size_t MainThreadQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

std::shared_ptr<MainThreadQueue> MainThreadDispatcher::Queue() {
  Engine* e = Engine::Current();
  return e ? e->mainThreadQueue() : nullptr;
}

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
  if (auto q = Queue()) q->Enqueue(std::move(action));
  else log::Warn("[MainThread] no engine is running; a queued action is dropped");
}

size_t MainThreadDispatcher::Pending() {
  auto q = Queue();
  return q ? q->Pending() : 0;
}

}  // namespace mk
