#pragma once
// Behaviour attached to a GameObject, with the lifecycle of mainstream
// component engines: Awake, OnEnable/OnDisable, Start, Update, LateUpdate,
// OnDestroy and the application callbacks.
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/Object.h"
#include "engine/Routine.h"

namespace mk {

class GameObject;
class Transform;

// Class name without namespace ("EventDispatcher"), for object names and logs.
std::string TypeNameOf(const std::type_info& type);

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  // The component's own switch; it runs only when also active in the hierarchy.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_; }

  // Type name for logs and content files (demangled class name without namespace).
  virtual std::string TypeName() const;

  // Starts `routine` (already run to its first wait) on this host; it ends
  // when it returns, is stopped, or this host becomes inactive or is
  // destroyed. Returns an empty handle if it already finished or the host is
  // inactive.
  RoutineHandle StartRoutine(Routine routine);
  // The same, and the routine also ends when `owner` is destroyed (a service
  // running work on behalf of another object).
  RoutineHandle StartRoutine(Routine routine, const Object& owner);
  // Stops a routine this component started; another host's handle changes nothing.
  void StopRoutine(RoutineHandle handle);
  void StopAllRoutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}

 public:
  virtual void OnApplicationFocus(bool /*focus*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // The back key (a phone's back, Escape on a desktop): whoever keeps the
  // screens decides what it closes.
  virtual void OnBackKey() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class Engine;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable called, OnDisable not yet
  bool destroyed_ = false;
};

}  // namespace mk
