#include "engine/MainThreadDispatcher.h"

#include "engine/Log.h"

namespace mk {

namespace {
std::mutex& Mutex() {
  static std::mutex m;
  return m;
}
std::vector<std::function<void()>>& Queue() {
  static std::vector<std::function<void()>> q;
  return q;
}
}  // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
  std::lock_guard lock(Mutex());
  Queue().push_back(std::move(action));
}

void MainThreadDispatcher::Drain() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(Mutex());
    batch.swap(Queue());
  }
  for (auto& a : batch) {
    try {
      if (a) a();
    } catch (const std::exception& e) {
      log::Error(std::string("[MainThread] queued action threw: ") + e.what());
    }
  }
}

size_t MainThreadDispatcher::Pending() {
  std::lock_guard lock(Mutex());
  return Queue().size();
}

}  // namespace mk
