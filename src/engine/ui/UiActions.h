#pragma once
// Named actions that content files wire to a control's event: a button's
// click in a scene calls "UILevel.GoToLevel" on a chosen object. Game code
// registers its actions with the engine once it is made, before content is
// loaded, so that a misspelt name is a load error rather than a silent dead
// button. The actions belong to the current engine and go with it.
#include <functional>
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Object.h"

namespace mk {

// One call configured in content: which object, which action.
struct PersistentCall {
  Ref<GameObject> target;
  std::string action;
};

class UiActions {
 public:
  using Action = std::function<void(GameObject& target)>;

  // A later registration under the same name replaces the earlier one.
  static void Register(std::string name, Action action);
  // Calls `method` on the first component of type C of the target object.
  template <class C>
  static void Register(std::string name, void (C::*method)()) {
    Register(std::move(name), [method](GameObject& target) {
      if (C* c = target.GetComponent<C>()) (c->*method)();
    });
  }
  static const Action* Find(std::string_view name);
  // A target that is gone or an action that is not registered logs a
  // warning and does nothing, as a dead reference in a scene would.
  static void Run(const PersistentCall& call);
};

}  // namespace mk
