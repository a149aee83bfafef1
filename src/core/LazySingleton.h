#pragma once
// Scene-wide services reached through one instance created on first use.
#include <string>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace mk {

namespace detail {
// A scene object named after T holding a T, whose Awake claims the instance; false without an engine.
template <class T>
bool SpawnInstance() {
  Engine* e = Engine::Current();
  if (!e) return false;
  GameObject* o = e->scene().CreateObject(TypeNameOf(typeid(T)));
  o->AddComponent<T>();
  return true;
}
}  // namespace detail

template <class T>
class LazySingleton : public Component {
 public:
  // The single instance; creates a scene object named after T when none is alive.
  static T* Instance() {
    if (!instance_ && !detail::SpawnInstance<T>()) return nullptr;
    return instance_.Get();
  }
  // Whether an instance is alive, without creating one.
  static bool HasInstance() { return static_cast<bool>(instance_); }

 protected:
  // The creation step; deriving classes that override it call this first.
  void Awake() override {
    if (!instance_)
      instance_ = Ref<T>(static_cast<T*>(this));
    else if (instance_.Get() != this)
      gameObject().scene().Destroy(this);  // only the component; its object stays
  }
  void OnDestroy() override {
    if (instance_.Get() == this) instance_.Reset();
  }

 private:
  static inline Ref<T> instance_;
};

// The same pattern for an instance that refuses to come back once destroyed
// at shutdown; callers must accept none after that.
template <class T>
class PersistentLazySingleton : public Component {
 public:
  static T* Instance() {
    if (singletonDestroyed_) {
      log::Warn("[Singleton] Singleton was already destroyed by quiting game. Returning null");
      return nullptr;
    }
    // One scene for the whole game, so surviving scene changes needs nothing more.
    if (!instance_ && !detail::SpawnInstance<T>()) return nullptr;
    return instance_.Get();
  }
  static void ResetForTests() {
    singletonDestroyed_ = false;
    instance_.Reset();
  }

 protected:
  void Awake() override {
    if (!instance_ && !singletonDestroyed_)
      instance_ = Ref<T>(static_cast<T*>(this));
    else if (instance_ && instance_.Get() != this)
      gameObject().scene().Destroy(this);
  }
  void OnDestroy() override {
    if (instance_.Get() == this) {
      singletonDestroyed_ = true;
      instance_.Reset();
    }
  }

 private:
  static inline Ref<T> instance_;
  static inline bool singletonDestroyed_ = false;
};

}  // namespace mk
