/*
 * Puts the log and exception calls behind one set of helpers, adding to warnings the scene path of
 * the object concerned.
 */
#include "core/Common.h"

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

namespace mk {

namespace {
// Tests that the object is alive before asking its path. A warning "stuck" about an object at
// Main/Door reads "stuck (Main/Door)"; a null or dead context adds nothing.
std::string Context(const Object* context) {
  if (!context || !context->IsAlive()) return "";
  if (auto* o = dynamic_cast<const GameObject*>(context)) return " (" + o->Path() + ")";
  if (auto* c = dynamic_cast<const Component*>(context)) return " (" + c->gameObject().Path() + ")";
  return "";
}
}  // namespace

void Common::Log(std::string_view message) { log::Info(message); }

void Common::LogWarning(std::string_view message, const Object* context) {
  log::Warn(std::string(message) + Context(context));
}

void Common::Warning(bool condition, std::string_view message, const Object* context) {
  if (!condition) LogWarning(message, context);
}

void Common::Assert(bool condition) {
  if (!condition) throw EngineException("Assertion failed");
}

void Common::Assert(bool condition, std::string_view message) {
  if (!condition) throw EngineException(std::string(message));
}

}  // namespace mk
