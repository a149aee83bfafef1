#include "engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/Scene.h"
#include "engine/Trace.h"
#include "engine/WallClock.h"

namespace mk {

namespace {
// Workers read it to find their engine's queue; the main thread alone writes it.
std::atomic<Engine*> current{nullptr};
std::atomic<size_t> moduleSlots{0};

void LogRoutineError(Component* host, std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    if (host) LogComponentException(*host, "routine", e.what());
  } catch (...) {
    if (host) LogComponentException(*host, "routine", "unknown exception");
  }
}
}  // namespace

Engine::Engine() : previous_(current.load()), mainThread_(std::make_shared<MainThreadQueue>()) {
  current = this;
  scene_ = std::make_unique<Scene>(true, this);
  templates_ = std::make_unique<Scene>(false, this);
}

Engine::~Engine() {
  RunSystems(FramePhase::Shutdown);
  // Unload while the scene is still reachable: an OnDisable/OnDestroy may ask
  // for a service again, which creates it in this scene.
  for (size_t i = 0; i < scene_->roots().size(); ++i) scene_->Destroy(scene_->roots()[i].get());
  scene_.reset();
  templates_.reset();
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  DestroyModules();
  // Engines may end in any order: unlink this one wherever it sits in the chain.
  if (current == this) {
    current = previous_;
  } else {
    for (Engine* e = current; e; e = e->previous_)
      if (e->previous_ == this) {
        e->previous_ = previous_;
        break;
      }
  }
}

Engine* Engine::Current() { return current; }

size_t Engine::NewModuleSlot() { return moduleSlots++; }

void Engine::AddModule(size_t slot, std::unique_ptr<EngineModule> module) {
  if (modules_.size() <= slot) modules_.resize(slot + 1);
  modules_[slot] = std::move(module);
  moduleOrder_.push_back(slot);
}

void Engine::DestroyModules() {
  // Newest first; a module's destructor may still look at older ones (and
  // one made during this teardown goes too).
  while (!moduleOrder_.empty()) {
    const size_t slot = moduleOrder_.back();
    moduleOrder_.pop_back();
    std::unique_ptr<EngineModule> gone = std::move(modules_[slot]);
    gone.reset();
  }
  modules_.clear();
}

void Engine::AddSystem(FramePhase phase, std::function<void()> fn) {
  systems_[static_cast<int>(phase)].push_back(std::move(fn));
}

void Engine::RunSystems(FramePhase phase) {
  // By index: a system may add another (a module made on first use), which
  // runs in this same phase; a deque keeps the running one where it is.
  auto& list = systems_[static_cast<int>(phase)];
  for (size_t i = 0; i < list.size(); ++i) list[i]();
}

void Engine::Frame(double realDelta) {
  Scene& scene = *scene_;
  scene.inFrame = true;

  // 1. Clocks: real delta in full (real-time waits follow the wall clock);
  // scaled delta = real x time scale, the real part capped so a stall does
  // not jump the game forward.
  if (!(realDelta > 0)) realDelta = 0;  // also NaN
  const double gameDelta =
      inBackground_ ? 0.0 : std::min(realDelta, static_cast<double>(time_.maximumDeltaTime)) * time_.timeScale;
  time_.frameCount++;
  time_.unscaledDeltaTime = static_cast<float>(realDelta);
  time_.deltaTime = static_cast<float>(gameDelta);
  time_.unscaledTime += realDelta;
  time_.time += gameDelta;
  WallClock::Advance(*this, realDelta);
  Trace::Tick(time_.frameCount, time_.unscaledTime);

  // 2. Platform events: window, focus, pointer input and its callbacks.
  RunSystems(FramePhase::PlatformEvents);

  // 3. Start of components enabled since the last frame.
  frameList_.assign(scene.OrderedComponents().begin(), scene.OrderedComponents().end());
  for (Component* c : frameList_)
    if (c->live_ && !c->started_) {
      c->started_ = true;
      scene.Call(*c, &Component::Start, "Start");
    }

  // 4. Update.
  frameList_.assign(scene.OrderedComponents().begin(), scene.OrderedComponents().end());
  for (Component* c : frameList_)
    if (c->live_ && c->started_) scene.Call(*c, &Component::Update, "Update");

  // 5. Routines whose wait is over.
  ResumeRoutines(false);

  // 6. Tweens and delayed calls.
  RunSystems(FramePhase::Tweens);

  // 7. LateUpdate.
  frameList_.assign(scene.OrderedComponents().begin(), scene.OrderedComponents().end());
  for (Component* c : frameList_)
    if (c->live_ && c->started_) scene.Call(*c, &Component::LateUpdate, "LateUpdate");

  // 8. Actions queued for the main thread.
  mainThread_->Drain();

  // 9. Render.
  RunSystems(FramePhase::Render);

  // 10. Routines waiting for the end of the frame.
  ResumeRoutines(true);

  // 11. Deferred destroys.
  CollectFinishedRoutines();
  scene.inFrame = false;
  scene.FlushDestroyed();
  // Released templates (levels, prefabs) too, or their memory stays until the engine ends.
  templates_->FlushDestroyed();
}

void Engine::RunFrames(uint64_t frames, double stepSeconds) {
  for (uint64_t i = 0; i < frames && !quitRequested_; ++i) Frame(stepSeconds);
}

void Engine::RunSeconds(double seconds, double stepSeconds) {
  if (!(stepSeconds > 0) || !(seconds >= 0)) return;
  // Round so 2 s at 1/60 s is exactly 120 frames despite float steps.
  const double frames = seconds / stepSeconds + 0.5;
  if (!(frames < 0x1p64)) {
    log::Warn("[Engine] RunSeconds: " + std::to_string(seconds) + " s is more frames than can be counted");
    return;
  }
  RunFrames(static_cast<uint64_t>(frames), stepSeconds);
}

void Engine::SendApplicationFocus(bool focus) {
  // Its own list: these may arrive while a frame phase walks frameList_.
  const std::vector<Component*> list = scene_->OrderedComponents();
  for (Component* c : list)
    if (c->live_) scene_->Guard(*c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focus); });
}

void Engine::SendApplicationPause(bool paused) {
  // A phone says it twice over; a window may be restored that was never minimised.
  if (paused == inBackground_) return;
  inBackground_ = paused;
  // The rest of a frame that goes to the background moves nothing in game time.
  if (paused) time_.deltaTime = 0;
  log::Info(paused ? "[Engine] the app goes to the background" : "[Engine] the app comes back to the foreground");
  if (Trace::On()) Trace::Line("app").Str("event", paused ? "background" : "foreground").Num("gameTime", time_.time);
  // Its own list: these may arrive while a frame phase walks frameList_.
  const std::vector<Component*> list = scene_->OrderedComponents();
  for (Component* c : list)
    if (c->live_) scene_->Guard(*c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
  if (Trace::On()) Trace::Line("app").Str("event", paused ? "background done" : "foreground done").Num("gameTime", time_.time);
}

void Engine::SendBackKey() {
  const std::vector<Component*> list = scene_->OrderedComponents();
  for (Component* c : list)
    if (c->live_) scene_->Call(*c, &Component::OnBackKey, "OnBackKey");
}

void Engine::SendApplicationQuit() {
  const std::vector<Component*> list = scene_->OrderedComponents();
  for (Component* c : list)
    if (c->live_) scene_->Call(*c, &Component::OnApplicationQuit, "OnApplicationQuit");
}

RoutineHandle Engine::AdoptRoutine(Component& host, Routine routine, const Object* owner) {
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (h.done()) {
    if (h.promise().error) LogRoutineError(&host, h.promise().error);
    h.destroy();
    return {};
  }
  if (!host.IsAlive() || !host.gameObject().activeInHierarchy()) {
    log::Warn("[Engine] routine not started: " + host.TypeName() + " on " + host.gameObject().Path() +
              " is inactive");
    h.destroy();
    return {};
  }
  if (owner && !owner->IsAlive()) {
    h.destroy();
    return {};
  }
  RoutineEntry e{nextRoutineId_++, host.Life(), owner ? owner->Life() : nullptr, h};
  routines_.push_back(std::move(e));
  return {routines_.back().id};
}

void Engine::StopRoutine(const Component& host, RoutineHandle handle) {
  if (!handle) return;
  for (size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i].id == handle.id && routines_[i].hostLife == host.Life()) End(i);
}

void Engine::StopRoutinesOf(const Component& host) {
  // By index: ending a routine runs its locals' destructors, which may start others.
  const LifeToken* token = host.Life().get();
  for (size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i].hostLife.get() == token) End(i);
}

void Engine::EndRoutinesBoundTo(const Object& object) {
  const LifeToken* token = object.Life().get();
  for (size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i].hostLife.get() == token || routines_[i].ownerLife.get() == token) End(i);
}

bool Engine::Alive(const RoutineEntry& e) {
  return e.hostLife->target && (!e.ownerLife || e.ownerLife->target);
}

Component* Engine::HostOf(const RoutineEntry& e) { return static_cast<Component*>(e.hostLife->target); }

void Engine::End(size_t index) {
  RoutineEntry& e = routines_[index];
  e.stopped = true;
  // The frame goes now, while its host is surely still in memory (a
  // DestroyImmediate or the scene's teardown frees the host right after);
  // a routine stopped from inside itself goes when it next waits.
  if (e.running || !e.handle) return;
  Routine::Handle h = e.handle;
  e.handle = nullptr;
  h.destroy();
}

bool Engine::IsRoutineRunning(uint64_t id) const {
  if (id == 0) return false;
  for (auto& e : routines_)
    if (e.id == id) return !e.stopped && e.handle && !e.handle.done() && Alive(e);
  return false;
}

size_t Engine::RoutineCount() const {
  return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(),
                                           [](const RoutineEntry& e) { return !e.stopped && e.handle && !e.handle.done() && Alive(e); }));
}

bool Engine::Ready(const RoutineEntry& e, bool endOfFrame) const {
  const RoutineWait& w = e.handle.promise().wait;
  if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
  if (w.kind == WaitKind::EndOfFrame) return false;
  if (w.kind == WaitKind::Routine) return !IsRoutineRunning(w.other);
  // A wait begun in this frame is first checked in the next one, so a routine
  // never runs twice in one frame's routine phase.
  if (w.frameSet >= time_.frameCount) return false;
  switch (w.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    // The tolerance absorbs the rounding of many fixed float steps.
    case WaitKind::GameSeconds: return time_.time >= w.until - 1e-6;
    case WaitKind::RealSeconds: return time_.unscaledTime >= w.until - 1e-6;
    case WaitKind::Condition: return !w.condition || w.condition();
    default: return false;
  }
}

void Engine::Resume(size_t index) {
  // The vector may grow while the routine runs (it can start others), so
  // the entry is looked up again by index afterwards.
  Routine::Handle h = routines_[index].handle;
  routines_[index].running = true;
  h.promise().wait = {};
  h.resume();
  RoutineEntry& e = routines_[index];
  e.running = false;
  if (h.done() && h.promise().error) {
    LogRoutineError(HostOf(e), h.promise().error);
    h.promise().error = nullptr;
  }
}

void Engine::ResumeRoutines(bool endOfFrame) {
  // New routines started during this pass are appended and left for later;
  // entries are addressed by index because the vector may grow.
  bool progressed = true;
  for (int pass = 0; progressed && pass < 8; ++pass) {
    progressed = false;
    size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
      RoutineEntry* e = &routines_[i];
      if (e->stopped || !e->handle || e->handle.done() || !Alive(*e)) continue;
      bool waitingOnRoutine = e->handle.promise().wait.kind == WaitKind::Routine;
      if (pass > 0 && !waitingOnRoutine) continue;
      try {
        if (!Ready(*e, endOfFrame)) continue;
      } catch (const std::exception& ex) {
        // The condition may have started routines: look the entry up again.
        LogComponentException(*HostOf(routines_[i]), "routine condition", ex.what());
        End(i);
        continue;
      } catch (...) {
        LogComponentException(*HostOf(routines_[i]), "routine condition", "unknown exception");
        End(i);
        continue;
      }
      Resume(i);
      if (routines_[i].handle.done()) progressed = true;
    }
    if (endOfFrame) break;
  }
}

void Engine::CollectFinishedRoutines() {
  auto it = std::remove_if(routines_.begin(), routines_.end(), [](RoutineEntry& e) {
    bool gone = e.stopped || !e.handle || e.handle.done() || !Alive(e);
    if (gone && !e.running && e.handle) {
      e.handle.destroy();
      e.handle = nullptr;
    }
    return gone && !e.running;
  });
  routines_.erase(it, routines_.end());
}

}  // namespace mk
