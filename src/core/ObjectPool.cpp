/*
 * Hands out instances of template objects and takes them back for reuse, with both maps keyed by
 * the address of an object's life token. CreatePool fills a template's idle list, Spawn moves an
 * instance from there into the spawned record, and Recycle uses that record to find the way back.
 * A template without a pool still spawns, but its instances are not recorded, so recycling
 * destroys them. SelfRecycle drives the return trip from a countdown.
 */
#include "core/ObjectPool.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/content/Describe.h"

namespace mk {

template <>
struct EnumNames<StartupPoolMode> {
  static std::vector<std::pair<std::string_view, StartupPoolMode>> Get() {
    return {{"WhenCreated", StartupPoolMode::WhenCreated},
            {"WhenStarted", StartupPoolMode::WhenStarted},
            {"CallManually", StartupPoolMode::CallManually}};
  }
};

void StartupPool::Describe(Fields<StartupPool>& f) {
  f.Field("size", &StartupPool::size).Field("template", &StartupPool::templ);
}

void ObjectPool::Describe(Fields<ObjectPool>& f) {
  f.Field("startupPoolMode", &ObjectPool::startupPoolMode).Field("startupPools", &ObjectPool::startupPools);
}

ObjectPool* ObjectPool::Instance() {
  if (_instance) return _instance.Get();
  Engine* e = Engine::Current();
  if (!e) return nullptr;
  if (auto* found = e->scene().FindObjectOfType<ObjectPool>(true)) {
    _instance = Ref<ObjectPool>(found);
    return found;
  }
  GameObject* o = e->scene().CreateObject("ObjectPool");
  o->AddComponent<ObjectPool>();  // Awake stores it
  // Covers the case where adding the component has not run Awake, so that the reference is still
  // empty.
  if (!_instance) _instance = Ref<ObjectPool>(o->GetComponent<ObjectPool>());
  return _instance.Get();
}

void ObjectPool::Awake() {
  _instance = Ref<ObjectPool>(this);
  if (startupPoolMode == StartupPoolMode::WhenCreated) CreateStartupPools();
}

void ObjectPool::Start() {
  if (startupPoolMode == StartupPoolMode::WhenStarted) CreateStartupPools();
}

void ObjectPool::CreateStartupPools() {
  ObjectPool* pool = Instance();
  if (!pool || pool->startupPoolsCreated) return;
  // Set before any pool is made, so a later or nested call does nothing.
  pool->startupPoolsCreated = true;
  for (auto& entry : pool->startupPools) CreatePool(entry.templ.Get(), entry.size);
}

void ObjectPool::CreatePool(GameObject* templ, int initialSize) {
  ObjectPool* pool = Instance();
  if (!templ || !pool) return;
  Key key = templ->Life().get();
  // The first call for a template wins: asking for 5 and later for 10 leaves 5.
  if (pool->pooledObjects.count(key)) return;
  Pool& p = pool->pooledObjects[key];
  p.templ = Ref<GameObject>(templ);
  // The empty pool stays registered even for size 0, which is enough for Spawn to record instances
  // and for Recycle to keep them.
  if (initialSize <= 0) return;
  bool wasActive = templ->activeSelf();
  // Copies made from an inactive template start inactive, as idle instances must be; the
  // template's own state is put back after the loop.
  templ->SetActive(false);
  Scene& scene = pool->gameObject().scene();
  while (static_cast<int>(p.idle.size()) < initialSize) {
    GameObject* obj = scene.Instantiate(*templ, &pool->transform());
    p.idle.emplace_back(obj);
  }
  templ->SetActive(wasActive);
}

GameObject* ObjectPool::Spawn(GameObject* templ, Transform* parent, glm::vec3 localPosition, float localRotation) {
  ObjectPool* pool = Instance();
  if (!templ || !pool) return nullptr;
  const Key key = templ->Life().get();
  // Only what the lookup found is kept: the instance's Awake/OnEnable below
  // may create pools and so move the map's contents.
  bool pooled = false;
  GameObject* obj = nullptr;
  if (auto it = pool->pooledObjects.find(key); it != pool->pooledObjects.end()) {
    pooled = true;
    auto& idle = it->second.idle;
    // With idle holding a destroyed entry, then A and B, the first pass drops the dead one, the
    // second takes A, and B stays.
    while (!idle.empty() && !obj) {
      obj = idle.front().Get();  // instances destroyed meanwhile are dropped
      idle.erase(idle.begin());
    }
  }
  Ref<ObjectPool> poolRef(pool);
  Scene& scene = pool->gameObject().scene();
  if (!obj) obj = scene.Instantiate(*templ, nullptr);
  if (!obj) return nullptr;  // a destroyed template
  // Parent and pose are set before SetActive, so the OnEnable of a reused instance already sees
  // its new place. Scale becomes 1 whatever the template has.
  obj->transform().SetParent(parent, false);
  obj->transform().SetLocalPosition(localPosition);
  obj->transform().SetLocalRotation(localRotation);
  obj->transform().SetLocalScale(glm::vec3(1.f));
  Ref<GameObject> instance(obj);
  obj->SetActive(true);
  // Its callbacks may have destroyed the instance or the pool itself.
  if (pooled && instance && poolRef) poolRef->spawnedObjects[obj->Life().get()] = {instance, key};
  return instance.Get();
}

// A recorded instance goes to its template's idle list; an unrecorded one is destroyed.
void ObjectPool::Recycle(GameObject* instance) {
  if (!instance) return;
  ObjectPool* pool = _instance.Get();
  if (!pool) pool = Instance();
  Key key = instance->Life().get();
  if (pool) {
    auto it = pool->spawnedObjects.find(key);
    if (it != pool->spawnedObjects.end()) {
      Key templKey = it->second.second;
      pool->pooledObjects[templKey].idle.emplace_back(instance);
      // With the record gone, recycling the same instance again takes the destroy path, and Spawn
      // later skips its dead idle entry.
      pool->spawnedObjects.erase(it);
      instance->transform().SetParent(&pool->transform(), false);
      instance->SetActive(false);
      return;
    }
    instance->transform().SetParent(&pool->transform(), false);
  }
  instance->scene().Destroy(instance);
}

size_t ObjectPool::IdleCount(GameObject* templ) {
  // Reads the stored reference instead of calling Instance(), so asking never creates a pool.
  ObjectPool* pool = _instance.Get();
  if (!pool || !templ) return 0;
  auto it = pool->pooledObjects.find(templ->Life().get());
  return it == pool->pooledObjects.end() ? 0 : it->second.idle.size();
}

bool ObjectPool::HasPool(GameObject* templ) {
  ObjectPool* pool = _instance.Get();
  return pool && templ && pool->pooledObjects.count(templ->Life().get());
}

void SelfRecycle::Describe(Fields<SelfRecycle>& f) { f.Field("timeExist", &SelfRecycle::timeExist); }

void SelfRecycle::OnEnable() { currentTime = timeExist; }

// With timeExist 1 and frames of 0.25 s, the countdown reads 0.75, 0.5, 0.25, 0 and the fourth
// call recycles the object.
void SelfRecycle::LateUpdate() {
  currentTime -= Time::deltaTime();
  if (currentTime <= 0 && gameObject().activeSelf()) ObjectPool::Recycle(&gameObject());
}

}  // namespace mk
