#pragma once
// Builds the interface's shared panels (popups, the toast) from their
// prefabs under its own object when it is created, so a scene lists each
// panel once by file instead of holding a copy of it. Each copy keeps the
// name of its prefab's root; find the panels by type or by that name.
#include <vector>

#include "engine/Component.h"
#include "engine/content/Fields.h"

namespace mk {

class GameObject;

class UIPanelSpawner : public Component {
 public:
  std::vector<Ref<GameObject>> panels;  // templates: {"prefab": "prefabs/ui/…"}
  std::vector<Ref<GameObject>> spawned;  // the copies, in the same order

  static void Describe(Fields<UIPanelSpawner>& f);

 protected:
  void Awake() override;
};

}  // namespace mk
