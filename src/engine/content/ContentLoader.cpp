#include "engine/content/ContentLoader.h"

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

#include "engine/Engine.h"
#include "engine/FileIo.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/Paths.h"
#include "engine/content/Prefab.h"

namespace mk {

namespace {
ContentLoader::FailureHandler& Handler() {
  static ContentLoader::FailureHandler h;
  return h;
}

struct Pending {
  std::mutex m;
  std::condition_variable cv;
  int count = 0;
};
Pending& Work() {
  static Pending p;
  return p;
}

void Fail(const std::string& address, ContentFailure kind, const std::string& message) {
  log::Error("[Content] " + message);
  if (auto& h = Handler()) h(address, kind, message);
}
}  // namespace

std::optional<std::string> ContentLoader::Resolve(const std::string& address) {
  namespace fs = std::filesystem;
  if (address.empty()) return std::nullopt;
  // An address names a file inside content/, never outside it.
  if (address.find("..") != std::string::npos || address.front() == '/') return std::nullopt;
  std::vector<std::string> candidates;
  if (address.find('/') != std::string::npos || address.find('.') != std::string::npos)
    candidates.push_back(address);
  candidates.push_back("levels/" + address + ".level.json");
  candidates.push_back("levels/" + address + ".json");
  for (auto& c : candidates)
    if (fs::is_regular_file(Paths::Content(c))) return c;
  return std::nullopt;
}

void ContentLoader::LoadAsync(const std::string& address, Completion done) {
  auto file = Resolve(address);
  if (!file) {
    Fail(address, ContentFailure::UnknownAddress, "unknown address \"" + address + "\"");
    MainThreadDispatcher::Enqueue([done] {
      if (done) done(nullptr);
    });
    return;
  }
  {
    std::lock_guard lock(Work().m);
    Work().count++;
  }
  std::string full = Paths::Content(*file);
  std::string path = *file;
  std::thread([address, full, path, done] {
    auto read = ReadTextFile(full);
    const bool ok = read.ok();
    std::string text = ok ? std::move(read).value() : read.error().What();
    MainThreadDispatcher::Enqueue([address, path, text = std::move(text), ok, done] {
      GameObject* templ = nullptr;
      if (!ok) {
        Fail(address, ContentFailure::Broken, path + ": cannot read (" + text + ")");
      } else {
        PrefabResult r = Prefabs::FromText(text, path);
        for (auto& e : r.errors) Fail(address, ContentFailure::Broken, e);
        templ = r.root;
        if (templ) templ->SetName(address);
      }
      if (done) done(templ);
    });
    std::lock_guard lock(Work().m);
    Work().count--;
    Work().cv.notify_all();
  }).detach();
}

void ContentLoader::Release(const std::string& address) {
  // Templates built by LoadAsync are owned by the caller's Ref; releasing
  // by address covers the cached prefab path form too.
  if (auto file = Resolve(address)) Prefabs::Release(*file);
}

void ContentLoader::SetFailureHandler(FailureHandler handler) { Handler() = std::move(handler); }

void ContentLoader::WaitIdle() {
  std::unique_lock lock(Work().m);
  Work().cv.wait(lock, [] { return Work().count == 0; });
}

}  // namespace mk
