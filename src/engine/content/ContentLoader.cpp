/*
 * Turns an address into a content file, reads that file on a detached worker thread and builds a
 * template object from its text, which is kept by address for later requests. Only the file read
 * happens on the worker: building the template, storing it and calling the requester back are
 * queued to the engine's main thread. The templates and the failure handler live in a module of
 * the engine, while the count of running reads is shared with the workers.
 */
#include "engine/content/ContentLoader.h"

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "engine/Engine.h"
#include "engine/FileIo.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/content/Prefab.h"

namespace mk {

namespace {

// Loads still on a worker; shared with the workers, which may outlive their engine.
struct Pending {
  // Guards `count`; `cv` is notified after each decrement so that WaitIdle can test it again.
  std::mutex m;
  std::condition_variable cv;
  int count = 0;
};

// An entry's Ref can be empty although its key is present, so lookups test the Ref as well as the
// iterator.
struct Loaded : EngineModule {
  ContentLoader::FailureHandler failureHandler;
  std::map<std::string, Ref<GameObject>> templates;  // by address
  std::shared_ptr<Pending> pending = std::make_shared<Pending>();
};

// Runs at once on the calling thread, so for an unknown address the handler is called before
// LoadAsync returns, ahead of the queued null completion.
void Fail(Loaded& loaded, const std::string& address, ContentFailure kind, const std::string& message) {
  log::Error("[Content] " + message);
  if (auto& h = loaded.failureHandler) h(address, kind, message);
}

// Main thread: hands the template to its requester, unless the requester has gone.
void Complete(const Ref<const Object>& requester, const ContentLoader::Completion& done, GameObject* templ) {
  if (requester && done) done(templ);
}

}  // namespace

std::optional<std::string> ContentLoader::Resolve(const std::string& address) {
  namespace fs = std::filesystem;
  if (address.empty()) return std::nullopt;
  std::vector<std::string> candidates;
  // "intro" tries levels/intro.level.json, then levels/intro.json; "a/b.json" is first tried as it
  // stands. The first regular file wins, and the candidate is returned in its content-relative
  // form, not as the resolved path.
  if (address.find('/') != std::string::npos || address.find('.') != std::string::npos)
    candidates.push_back(address);
  candidates.push_back("levels/" + address + ".level.json");
  candidates.push_back("levels/" + address + ".json");
  // An address names a file inside the content roots, never outside them.
  std::error_code ec;
  for (auto& c : candidates)
    if (Paths::ContentFile file = Paths::ResolveContent(c); file && fs::is_regular_file(file.path, ec)) return c;
  return std::nullopt;
}

void ContentLoader::LoadAsync(const Object& requester, const std::string& address, Completion done) {
  Engine* engine = Engine::Current();
  if (!engine) {
    // With no engine there is no queue to deliver on, so `done` is never called.
    log::Error("[Content] no engine is running; \"" + address + "\" is not loaded");
    return;
  }
  Loaded& loaded = engine->Module<Loaded>();
  std::shared_ptr<MainThreadQueue> queue = engine->mainThreadQueue();
  Ref<const Object> owner(&requester);
  // Completions always arrive on a later frame, whether loaded, kept or failed.
  if (auto it = loaded.templates.find(address); it != loaded.templates.end() && it->second) {
    queue->Enqueue([owner, done, templ = it->second] { Complete(owner, done, templ.Get()); });
    return;
  }
  auto file = Resolve(address);
  if (!file) {
    Fail(loaded, address, ContentFailure::UnknownAddress, "unknown address \"" + address + "\"");
    queue->Enqueue([owner, done] { Complete(owner, done, nullptr); });
    return;
  }
  std::shared_ptr<Pending> pending = loaded.pending;
  {
    std::lock_guard lock(pending->m);
    // Counted before the thread starts, so WaitIdle cannot see zero between the request and the
    // read.
    pending->count++;
  }
  std::string full = Paths::ResolveContent(*file).path;
  std::string path = *file;
  std::thread([address, full, path, owner, done, queue, pending] {
    auto read = ReadTextFile(full);
    const bool ok = read.ok();
    // Holds the file's contents on success and the error message on failure; `ok` tells which.
    std::string text = ok ? std::move(read).value() : read.error().What();
    // Runs in the frame of the engine that asked, or never if that engine has gone.
    queue->Enqueue([address, path, text = std::move(text), ok, owner, done] {
      Loaded* state = Engine::CurrentModule<Loaded>();
      if (!state) return;
      GameObject* templ = nullptr;
      if (auto it = state->templates.find(address); it != state->templates.end() && it->second) {
        templ = it->second.Get();  // an earlier load of the same address finished first
      } else if (!ok) {
        Fail(*state, address, ContentFailure::Broken, path + ": cannot read (" + text + ")");
      } else {
        PrefabResult r = Prefabs::FromText(text, path);
        // Errors alone do not fail the load: each is reported, but a root that was still built is
        // kept and delivered.
        for (auto& e : r.errors) Fail(*state, address, ContentFailure::Broken, e);
        for (auto& w : r.warnings) log::Warn("[Content] " + w);
        templ = r.root;
        if (templ) {
          templ->SetName(address);
          state->templates[address] = Ref<GameObject>(templ);
        }
      }
      Complete(owner, done, templ);
    });
    // Decremented only after the result is queued, so a zero count means every read has handed
    // over its result.
    std::lock_guard lock(pending->m);
    pending->count--;
    pending->cv.notify_all();
  }).detach();
}

void ContentLoader::Release(const std::string& address) {
  Loaded* loaded = Engine::FindCurrentModule<Loaded>();
  if (loaded) {
    if (auto it = loaded->templates.find(address); it != loaded->templates.end()) {
      if (GameObject* o = it->second.Get()) o->scene().Destroy(o);
      loaded->templates.erase(it);
    }
  }
  // The cached prefab path form too.
  if (auto file = Resolve(address)) Prefabs::Release(*file);
}

void ContentLoader::SetFailureHandler(FailureHandler handler) {
  if (Loaded* loaded = Engine::CurrentModule<Loaded>()) loaded->failureHandler = std::move(handler);
}

// Blocks until the reads are done, not the completions: those still wait for the main thread queue
// to run.
void ContentLoader::WaitIdle() {
  Loaded* loaded = Engine::FindCurrentModule<Loaded>();
  if (!loaded) return;
  std::shared_ptr<Pending> pending = loaded->pending;
  std::unique_lock lock(pending->m);
  pending->cv.wait(lock, [&] { return pending->count == 0; });
}

}  // namespace mk
