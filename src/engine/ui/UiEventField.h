#pragma once
// How content files write a control's event: a list of calls,
//   "onClick": [{"target": "Panel/Cell", "action": "UILevel.GoToLevel"}].
// Copying an object copies these calls (re-pointed into the copy) but not
// the listeners code added. Include only from .cpp files that declare fields.
#include "engine/content/Describe.h"
#include "engine/ui/UiEvent.h"

namespace mk {

// {"target": path, "action": name}; the action must be registered by then.
template <>
struct FieldCodec<PersistentCall> {
  static void Load(const Json& v, PersistentCall& out, LoadContext& ctx);
  static void Copy(const PersistentCall& a, PersistentCall& b, const CloneMap& map) {
    FieldCodec<Ref<GameObject>>::Copy(a.target, b.target, map);
    b.action = a.action;
  }
};

template <class... Args>
struct FieldCodec<UiEvent<Args...>> {
  static void Load(const Json& v, UiEvent<Args...>& out, LoadContext& ctx) {
    FieldCodec<std::vector<PersistentCall>>::Load(v, out.persistentCalls, ctx);
  }
  static void Copy(const UiEvent<Args...>& a, UiEvent<Args...>& b, const CloneMap& map) {
    FieldCodec<std::vector<PersistentCall>>::Copy(a.persistentCalls, b.persistentCalls, map);
  }
};

}  // namespace mk
