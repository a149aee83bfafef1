/*
 * Passes one batch at a time to a worker thread through batch_: Run sets it and waits, Loop runs
 * it and sets it back to null.
 */
#include "platform/detail/SdkThread.h"

#include <exception>
#include <string>

#include "engine/Log.h"

namespace mk::detail {

SdkThread::~SdkThread() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SdkThread::Run(std::vector<std::function<void()>>& batch) {
  if (batch.empty()) return;
  std::unique_lock lock(mutex_);
  if (!thread_.joinable()) thread_ = std::thread([this] { Loop(); });
  batch_ = &batch;
  wake_.notify_all();
  done_.wait(lock, [this] { return batch_ == nullptr; });
}

void SdkThread::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || batch_ != nullptr; });
    if (batch_) {
      std::vector<std::function<void()>>& batch = *batch_;
      // Callbacks run without the mutex held; the batch stays valid because Run is still waiting.
      lock.unlock();
      for (auto& fn : batch) {
        // An exception that left the thread's function would end the program.
        try {
          if (fn) fn();
        } catch (const std::exception& e) {
          log::Error(std::string("[Simulator] an SDK callback threw: ") + e.what());
        } catch (...) {
          log::Error("[Simulator] an SDK callback threw");
        }
      }
      lock.lock();
      batch_ = nullptr;
      done_.notify_all();
    }
    // Tested after the batch, so one already handed over still runs.
    if (stop_) return;
  }
}

}  // namespace mk::detail
