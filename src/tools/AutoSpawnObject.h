#pragma once
// Spawns short-lived copies of an effect (hair clippings, powder puffs) at a
// point that follows a working tool: one every `spawnTime` seconds while
// spawning, each destroyed `liveTime` seconds later. At most one a frame.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/content/Fields.h"

namespace mk {

class AutoSpawnObject : public Component {
 public:
  Ref<GameObject> spawnObj;     // template of the effect
  Ref<GameObject> spawnParent;  // copies go under it (the scene root when empty)
  Ref<GameObject> spawnPos;     // each copy takes its world position
  float spawnTime = 0;          // seconds between spawns
  float liveTime = 0;           // seconds each copy lives
  bool isSpawning = false;
  float currentTime = 0;        // time towards the next spawn; kept across a stop

  void startSpawn();
  void stopSpawn();

  static void Describe(Fields<AutoSpawnObject>& f);

 protected:
  void Update() override;

 private:
  void Spawn();
  bool warned_ = false;
};

}  // namespace mk
