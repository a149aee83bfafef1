#pragma once
// The running engine: one scene, the clocks, the routine scheduler, the
// frame function and the state every subsystem keeps for a running game
// (its modules). The newest live Engine is current (tests make one per
// test); game code reaches it through static services (Time, Scene access
// through Engine::Current()). Two engines share no state.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/Routine.h"
#include "engine/Time.h"

namespace mk {

class Component;
class MainThreadQueue;
class Object;
class Scene;
struct LifeToken;

// The state a subsystem library keeps for one engine (registries, caches,
// lists of live things): made by Engine::Module on first use and destroyed
// with its engine, after the scene, newest first.
class EngineModule {
 public:
  virtual ~EngineModule() = default;
};

// Hooks for the subsystems that live in their own libraries (input, tweens,
// rendering); the frame function calls them at their fixed phase.
enum class FramePhase { PlatformEvents, Tweens, Render, Shutdown };

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The newest live engine, or null. Any thread may read it; only the main thread changes it.
  static Engine* Current();

  Scene& scene() { return *scene_; }
  // Loaded prefabs live here: a scene that never runs callbacks.
  Scene& templates() { return *templates_; }
  TimeState& time() { return time_; }

  // Runs one frame, `realDelta` seconds of wall time after the previous one
  // (uncapped: the game-time cap is TimeState::maximumDeltaTime).
  void Frame(double realDelta);
  // Headless driver: fixed steps as fast as the CPU allows.
  void RunFrames(uint64_t frames, double stepSeconds = 1.0 / 60.0);
  void RunSeconds(double seconds, double stepSeconds = 1.0 / 60.0);
  void AddSystem(FramePhase phase, std::function<void()> fn);

  // This engine's T (an EngineModule made from `Engine&` or by default), made
  // on first use. Main thread.
  template <class T>
  T& Module();
  // This engine's T if it was made; removal paths use it so as not to make one.
  template <class T>
  T* FindModule() const;
  // The current engine's T: made on first use, null without an engine.
  template <class T>
  static T* CurrentModule();
  template <class T>
  static T* FindCurrentModule();

  // Actions that worker threads hand to this engine's main thread, run at
  // the frame's phase 8. Workers keep the shared queue, so a worker that
  // outlives the engine hands its actions to nobody.
  const std::shared_ptr<MainThreadQueue>& mainThreadQueue() const { return mainThread_; }

  // Application callbacks to every live component.
  void SendApplicationFocus(bool focus);
  // Going to the background (true) and coming back (false): the one path a
  // phone's will-enter-background, a minimised window and a headless run's
  // schedule all take. Each component hears OnApplicationPause before it
  // returns (a phone may kill a backgrounded app with no further callback,
  // so savers write there); a repeat of the present state does nothing.
  // While in the background no scaled game time passes; real time goes on.
  void SendApplicationPause(bool paused);
  bool inBackground() const { return inBackground_; }
  void SendApplicationQuit();
  // A press of the back key, to every live component.
  void SendBackKey();
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Routine scheduler (used by Component). A routine ends with its host, and
  // also with `owner` when one is given (a delayed call hosted on a service).
  RoutineHandle AdoptRoutine(Component& host, Routine routine, const Object* owner = nullptr);
  // Stops the routine only if `host` started it.
  void StopRoutine(const Component& host, RoutineHandle handle);
  void StopRoutinesOf(const Component& host);
  // Ends at once every routine hosted by `object` or bound to it as owner, so
  // no routine frame outlives the memory of what it works for (the scene
  // calls it as it destroys an object or component).
  void EndRoutinesBoundTo(const Object& object);
  bool IsRoutineRunning(uint64_t id) const;
  size_t RoutineCount() const;

 private:
  struct RoutineEntry {
    uint64_t id;
    // Hosts and owners are known by their life tokens, never their address.
    std::shared_ptr<LifeToken> hostLife;
    std::shared_ptr<LifeToken> ownerLife;  // null: the host alone decides
    Routine::Handle handle;
    bool running = false;
    bool stopped = false;
  };
  static bool Alive(const RoutineEntry& e);
  static Component* HostOf(const RoutineEntry& e);
  void ResumeRoutines(bool endOfFrame);
  bool Ready(const RoutineEntry& e, bool endOfFrame) const;
  void Resume(size_t index);
  void End(size_t index);
  void CollectFinishedRoutines();
  void RunSystems(FramePhase phase);
  static size_t NewModuleSlot();
  template <class T>
  static size_t ModuleSlot() {
    // One number per module type for the whole program; the modules themselves are per engine.
    static const size_t slot = NewModuleSlot();
    return slot;
  }
  EngineModule* ModuleAt(size_t slot) const { return slot < modules_.size() ? modules_[slot].get() : nullptr; }
  void AddModule(size_t slot, std::unique_ptr<EngineModule> module);
  void DestroyModules();

  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scene> templates_;
  TimeState time_;
  std::deque<std::function<void()>> systems_[4];
  std::vector<Component*> frameList_;
  std::vector<RoutineEntry> routines_;
  uint64_t nextRoutineId_ = 1;
  bool quitRequested_ = false;
  bool inBackground_ = false;
  Engine* previous_ = nullptr;
  std::shared_ptr<MainThreadQueue> mainThread_;
  std::vector<std::unique_ptr<EngineModule>> modules_;  // by slot
  std::vector<size_t> moduleOrder_;                     // slots in the order they were made
};

template <class T>
T& Engine::Module() {
  static_assert(std::is_base_of_v<EngineModule, T>, "an engine module derives from EngineModule");
  const size_t slot = ModuleSlot<T>();
  if (EngineModule* m = ModuleAt(slot)) return static_cast<T&>(*m);
  // `new` here, so a module may keep its constructor private and befriend Engine.
  std::unique_ptr<T> made;
  if constexpr (requires { new T(*this); }) made.reset(new T(*this));
  else made.reset(new T());
  T& ref = *made;
  AddModule(slot, std::move(made));
  return ref;
}

template <class T>
T* Engine::FindModule() const {
  return static_cast<T*>(ModuleAt(ModuleSlot<T>()));
}

template <class T>
T* Engine::CurrentModule() {
  Engine* e = Current();
  return e ? &e->Module<T>() : nullptr;
}

template <class T>
T* Engine::FindCurrentModule() {
  Engine* e = Current();
  return e ? e->FindModule<T>() : nullptr;
}

}  // namespace mk
