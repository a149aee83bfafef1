/*
 * Passes a component's requests on to whoever does the work: a change of the enabled flag goes to
 * the owner's scene, and routines go to the current engine, which keeps them under this component
 * as host. With no current engine, starting a routine gives an empty handle and stopping does
 * nothing.
 */
#include "engine/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace mk {

Component::~Component() = default;

// Needs an owner: the pointer is followed unchecked.
Transform& Component::transform() const { return owner_->transform(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Without an owner only the flag is stored.
  if (owner_) owner_->scene().RefreshComponent(*this);
}

std::string Component::TypeName() const { return TypeNameOf(typeid(*this)); }

std::string TypeNameOf(const std::type_info& type) {
  const char* mangled = type.name();
  int status = 0;
  // The demangler allocates its result with malloc, hence the free deleter.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
  // If demangling fails the mangled name is used instead.
  std::string s = status == 0 && name ? name.get() : mangled;
  if (auto pos = s.rfind("::"); pos != std::string::npos) s = s.substr(pos + 2);
  return s;
}

RoutineHandle Component::StartRoutine(Routine routine) {
  Engine* e = Engine::Current();
  if (!e) return {};
  return e->AdoptRoutine(*this, std::move(routine));
}

RoutineHandle Component::StartRoutine(Routine routine, const Object& owner) {
  Engine* e = Engine::Current();
  if (!e) return {};
  return e->AdoptRoutine(*this, std::move(routine), &owner);
}

void Component::StopRoutine(RoutineHandle handle) {
  if (Engine* e = Engine::Current()) e->StopRoutine(*this, handle);
}

void Component::StopAllRoutines() {
  if (Engine* e = Engine::Current()) e->StopRoutinesOf(*this);
}

}  // namespace mk
