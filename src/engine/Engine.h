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

  // Runs one frame, `realDelta` seconds after the previous one.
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

  // Routine scheduler (used by Component).
  RoutineHandle AdoptRoutine(Component& host, Routine routine);
  void StopRoutine(RoutineHandle handle);
  void StopRoutinesOf(const Component& host);
  bool IsRoutineRunning(uint64_t id) const;
  size_t RoutineCount() const;

 private:
  struct RoutineEntry {
    uint64_t id;
    Component* host;
    std::shared_ptr<LifeToken> hostLife;
    Routine::Handle handle;
    bool running = false;
    bool stopped = false;
  };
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
