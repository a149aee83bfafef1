#pragma once
// The simulated SDKs' own thread. The main thread hands it a batch of
// callbacks and waits until they have run, so callbacks come from outside
// the frame, as real SDK callbacks do, and a run still repeats exactly.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace mk::detail {

class SdkThread {
 public:
  SdkThread() = default;
  ~SdkThread();
  SdkThread(const SdkThread&) = delete;
  SdkThread& operator=(const SdkThread&) = delete;

  // Main thread: runs `batch` in order on the SDK thread and returns when all have run.
  void Run(std::vector<std::function<void()>>& batch);
  // The SDK thread's id (it starts on the first batch).
  std::thread::id Id() const { return thread_.get_id(); }

 private:
  void Loop();
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<std::function<void()>>* batch_ = nullptr;
  bool stop_ = false;
};

}  // namespace mk::detail
