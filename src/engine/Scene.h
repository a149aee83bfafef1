#pragma once
// The scene: root objects in creation order, the lifecycle dispatch that
// keeps Awake/OnEnable/OnDisable/OnDestroy exact, and deferred destruction.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

class Component;
class Engine;
class GameObject;
class Transform;

class Scene {
 public:
  // A template store never runs callbacks: loaded prefabs wait there, inactive
  // in effect, until they are instantiated into a live scene.
  explicit Scene(bool runsCallbacks = true, Engine* engine = nullptr);
  ~Scene();

  bool runsCallbacks() const { return runsCallbacks_; }
  // The engine this scene belongs to; subsystems register its components there.
  Engine* engine() const { return engine_; }

  // A new object at the end of the root list (or under `parent`).
  GameObject* CreateObject(std::string name, Transform* parent = nullptr, bool active = true);
  // Copies `original` (components by their declared fields, references inside
  // the copy re-pointed to the copy) under `parent` of this scene.
  GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

  // Deferred: deactivated and OnDisable/OnDestroy at once, memory at the end of the frame.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Frees at once when no frame or callback is running (tests); otherwise like Destroy.
  void DestroyImmediate(GameObject* object);
  void FlushDestroyed();

  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  // First active object with this name anywhere, or a path "Root/Child".
  GameObject* Find(std::string_view nameOrPath) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  // The first in scene order, as a walk of the tree finds it; the answer is
  // kept until the tree or an object's activity changes, so a lookup made
  // every frame costs a walk only after such a change.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;

  // Every live component in scene order (depth first, components in order).
  // Cached until the tree changes.
  const std::vector<Component*>& OrderedComponents();
  void MarkDirty() { ++version_; }
  // Changes whenever an object or component comes, goes or moves in the tree:
  // what a component looked up on its own or nearby objects holds until then.
  uint64_t version() const { return version_; }

  // Parent links followed by active-state lookups so far: the work a tree
  // change costs (tests check it stays linear in the objects touched).
  uint64_t hierarchySteps() const { return hierarchySteps_; }

  // Lifecycle plumbing used by GameObject/Component.
  void RefreshActiveState(GameObject& root);
  void RefreshComponent(Component& c);
  void Call(Component& c, void (Component::*fn)(), const char* what);
  template <class F>
  void Guard(Component& c, const char* what, F&& f);
  bool inFrame = false;
  // Component callbacks running right now; memory is never freed under one.
  int callbackDepth = 0;

 private:
  friend class GameObject;
  friend class Transform;
  // activeSelf/destroyed/parent as seen from `o` up, cached per object until
  // the next ActivityChanged.
  bool ActiveInHierarchy(const GameObject& o);
  void ActivityChanged() { ++activityEpoch_; }
  void Detach(GameObject& o, std::unique_ptr<GameObject>& out);
  void ForEachObject(const std::function<bool(GameObject&)>& f) const;

  bool runsCallbacks_;
  Engine* engine_;
  // Unique over the process, so a kept answer never passes to a later scene at the same address.
  uint64_t id_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<GameObject*> pendingObjects_;
  std::vector<Component*> pendingComponents_;
  uint64_t version_ = 1;
  uint64_t activityEpoch_ = 1;
  uint64_t hierarchySteps_ = 0;
  std::vector<const GameObject*> lookupPath_;
  uint64_t orderedVersion_ = 0;
  std::vector<Component*> ordered_;
};

void LogComponentException(Component& c, const char* what, const char* message);

template <class F>
void Scene::Guard(Component& c, const char* what, F&& f) {
  struct Depth {
    int& d;
    explicit Depth(int& depth) : d(depth) { ++d; }
    ~Depth() { --d; }
  } depth(callbackDepth);
  try {
    f();
  } catch (const std::exception& e) {
    LogComponentException(c, what, e.what());
  } catch (...) {
    LogComponentException(c, what, "unknown exception");
  }
}

}  // namespace mk

#include "engine/GameObject.h"

namespace mk {
template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  struct Kept {
    uint64_t scene = 0, version = 0, epoch = 0;
    T* found = nullptr;
  };
  thread_local Kept kept[2];
  Kept& k = kept[includeInactive ? 1 : 0];
  // Which objects are active only matters to a lookup that skips the inactive ones.
  const uint64_t epoch = includeInactive ? 0 : activityEpoch_;
  // A component being destroyed is out of the answer before the tree says so.
  if (k.scene == id_ && k.version == version_ && k.epoch == epoch && (!k.found || GameObject::IsLiveComponent(*k.found)))
    return k.found;
  T* found = nullptr;
  for (auto& r : roots_)
    if ((found = r->GetComponentInChildren<T>(includeInactive))) break;
  k = {id_, version_, epoch, found};
  return found;
}
}  // namespace mk
