#pragma once
// The running engine: one scene, the clocks, the routine scheduler and the
// frame function. Exactly one Engine is current at a time (tests make one
// per test); game code reaches it through static services (Time, Scene
// access through Engine::Current()).
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Routine.h"
#include "engine/Time.h"

namespace mk {

class Component;
class Object;
class Scene;
struct LifeToken;

// Hooks for the subsystems that live in their own libraries (input, tweens,
// rendering); the frame function calls them at their fixed phase.
enum class FramePhase { PlatformEvents, Tweens, Render, Shutdown };

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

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

  // Application callbacks to every live component.
  void SendApplicationFocus(bool focus);
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Routine scheduler (used by Component). A routine ends with its host, and
  // also with `owner` when one is given (a delayed call hosted on a service).
  RoutineHandle AdoptRoutine(Component& host, Routine routine, const Object* owner = nullptr);
  // Stops the routine only if `host` started it.
  void StopRoutine(const Component& host, RoutineHandle handle);
  void StopRoutinesOf(const Component& host);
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

  std::unique_ptr<Scene> scene_;
  std::unique_ptr<Scene> templates_;
  TimeState time_;
  std::vector<std::function<void()>> systems_[4];
  std::vector<Component*> frameList_;
  std::vector<RoutineEntry> routines_;
  uint64_t nextRoutineId_ = 1;
  bool quitRequested_ = false;
  Engine* previous_ = nullptr;
};

}  // namespace mk
