#pragma once
// Reuses instances of templates instead of creating and destroying them.
// Idle instances wait inactive under the pool's object.
#include <glm/vec3.hpp>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/content/Fields.h"

namespace mk {

class GameObject;
class Transform;

enum class StartupPoolMode { WhenCreated = 0, WhenStarted = 1, CallManually = 2 };

struct StartupPool {
  int size = 0;
  Ref<GameObject> templ;  // "template" in content files
  static void Describe(Fields<StartupPool>& f);
};

class ObjectPool : public Component {
 public:
  StartupPoolMode startupPoolMode = StartupPoolMode::WhenCreated;
  std::vector<StartupPool> startupPools;

  // The stored pool, else one found in the scene, else a new "ObjectPool" object.
  static ObjectPool* Instance();
  static GameObject* Spawn(GameObject* templ, Transform* parent, glm::vec3 localPosition = {}, float localRotation = 0);
  static void Recycle(GameObject* instance);
  static void CreatePool(GameObject* templ, int initialSize);
  static void CreateStartupPools();

  // Idle instances of a template (for tests and diagnostics).
  static size_t IdleCount(GameObject* templ);
  static bool HasPool(GameObject* templ);

  static void Describe(Fields<ObjectPool>& f);

 protected:
  void Awake() override;
  void Start() override;

 private:
  struct Pool {
    Ref<GameObject> templ;
    std::vector<Ref<GameObject>> idle;  // the first element is taken first
  };
  using Key = const LifeToken*;

  static inline Ref<ObjectPool> _instance;
  static inline std::vector<GameObject*> tempList;
  std::unordered_map<Key, Pool> pooledObjects;
  std::unordered_map<Key, std::pair<Ref<GameObject>, Key>> spawnedObjects;  // instance -> (instance, template)
  bool startupPoolsCreated = false;
};

// Sends its own object back to the pool `timeExist` seconds (scaled) after each activation.
class SelfRecycle : public Component {
 public:
  float timeExist = 1;
  float currentTime = 0;
  static void Describe(Fields<SelfRecycle>& f);

 protected:
  void OnEnable() override;
  void LateUpdate() override;
};

}  // namespace mk
