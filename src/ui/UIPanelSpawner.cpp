/*
 * On Awake, copies each panel template under the spawner's own transform and keeps references to
 * the copies.
 */
#include "ui/UIPanelSpawner.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/content/Describe.h"

namespace mk {

void UIPanelSpawner::Describe(Fields<UIPanelSpawner>& f) { f.Field("panels", &UIPanelSpawner::panels); }

void UIPanelSpawner::Awake() {
  for (size_t i = 0; i < panels.size(); ++i) {
    GameObject* tmpl = panels[i].Get();
    if (!tmpl) {
      log::Warn("[UIPanelSpawner] " + gameObject().Path() + ": panel " + std::to_string(i) + " has no prefab; left out");
      // Skipping adds no empty entry: panels A, none, C give spawned A, C, so indices can differ.
      continue;
    }
    GameObject* copy = gameObject().scene().Instantiate(*tmpl, &transform());
    if (copy) spawned.emplace_back(copy);
  }
}

}  // namespace mk
