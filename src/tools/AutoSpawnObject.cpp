/*
 * Makes timed copies of a template while isSpawning is set. Update gathers frame time and calls
 * Spawn once it reaches spawnTime; Spawn places the copy and sets up its delayed destruction.
 */
#include "tools/AutoSpawnObject.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/content/Describe.h"
#include "engine/content/Prefab.h"
#include "engine/tween/Tweens.h"

namespace mk {

void AutoSpawnObject::Describe(Fields<AutoSpawnObject>& f) {
  f.Field("spawnObj", &AutoSpawnObject::spawnObj)
      .Field("spawnParent", &AutoSpawnObject::spawnParent)
      .Field("spawnPos", &AutoSpawnObject::spawnPos)
      .Field("spawnTime", &AutoSpawnObject::spawnTime)
      .Field("liveTime", &AutoSpawnObject::liveTime)
      .Field("isSpawning", &AutoSpawnObject::isSpawning)
      .Field("currentTime", &AutoSpawnObject::currentTime);
}

void AutoSpawnObject::startSpawn() { isSpawning = true; }
void AutoSpawnObject::stopSpawn() { isSpawning = false; }

void AutoSpawnObject::Update() {
  if (!isSpawning) return;
  currentTime += Time::deltaTime();
  // One copy a frame at most; what is left over counts towards the next.
  if (currentTime < spawnTime) return;
  // Subtracting instead of resetting keeps the average rate: with a spawnTime of 0.5 and 0.6
  // gathered, 0.1 is carried over.
  currentTime -= spawnTime;
  Spawn();
}

void AutoSpawnObject::Spawn() {
  GameObject* original = spawnObj.Get();
  GameObject* at = spawnPos.Get();
  if (!original || !at) {
    // Spawn runs again at every interval, so the flag limits the warning to one per component.
    if (!warned_) {
      warned_ = true;
      log::Warn("[AutoSpawnObject] " + gameObject().Path() + (original ? " has no spawnPos" : " has no spawnObj") +
                "; nothing is spawned");
    }
    return;
  }
  GameObject* parent = spawnParent.Get();
  GameObject* copy = Prefabs::Instantiate(*original, parent ? &parent->transform() : nullptr);
  if (!copy) return;
  // Set once the copy is under its parent, so the parent's own offset does not shift it.
  copy->transform().SetPosition(at->transform().position());
  Tweens::DelayedCall(liveTime, [copy] { copy->scene().Destroy(copy); }, false).SetTarget(*copy);
}

}  // namespace mk
