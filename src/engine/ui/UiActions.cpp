/*
 * Keeps a table of named callbacks for each engine and runs those that content refers to. Register
 * fills it, the codec checks loaded names against it through Find, and Run looks the name up again
 * at call time. Names therefore have to be registered before the content that uses them loads.
 */
#include "engine/ui/UiActions.h"

#include <map>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/ui/UiEventField.h"

namespace mk {

namespace {
struct Registry : EngineModule {
  // std::less<> lets Find search with a string_view without building a string.
  std::map<std::string, UiActions::Action, std::less<>> actions;
};
}  // namespace

void UiActions::Register(std::string name, Action action) {
  Registry* r = Engine::CurrentModule<Registry>();
  if (!r) {
    log::Error("[UI] no engine is running; action \"" + name + "\" is not registered");
    return;
  }
  r->actions[std::move(name)] = std::move(action);
}

const UiActions::Action* UiActions::Find(std::string_view name) {
  const Registry* r = Engine::FindCurrentModule<Registry>();
  if (!r) return nullptr;
  auto it = r->actions.find(name);
  return it == r->actions.end() ? nullptr : &it->second;
}

void UiActions::Run(const PersistentCall& call) {
  const Action* action = Find(call.action);
  if (!action) {
    log::Warn("[UI] unknown action \"" + call.action + "\"");
    return;
  }
  // The reference is resolved at each run, so a target that has gone since loading is noticed
  // here.
  GameObject* target = call.target.Get();
  if (!target) {
    log::Warn("[UI] action \"" + call.action + "\" has no target");
    return;
  }
  (*action)(*target);
}

void FieldCodec<PersistentCall>::Load(const Json& v, PersistentCall& out, LoadContext& ctx) {
  if (!v.is_object()) {
    ctx.Error(std::string("expected an object with \"target\" and \"action\", got ") + JsonTypeName(v));
    return;
  }
  for (auto& [key, value] : v.items()) {
    detail::FieldScope scope(ctx, "." + key);
    if (key == "target") {
      FieldCodec<Ref<GameObject>>::Load(value, out.target, ctx);
    } else if (key == "action") {
      FieldCodec<std::string>::Load(value, out.action, ctx);
      // The name is already stored at this point; the error reports it but does not clear it.
      if (value.is_string() && !UiActions::Find(out.action)) ctx.Error("unknown action \"" + out.action + "\"");
    } else {
      ctx.Error("unknown field");
    }
  }
  if (!v.contains("target") || !v.contains("action")) ctx.Error("a call needs \"target\" and \"action\"");
}

}  // namespace mk
