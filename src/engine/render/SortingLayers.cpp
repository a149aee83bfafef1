/*
 * Keeps the current engine's list of sorting layer names and turns a name into its position in it.
 * With no current engine, lookups read the default order and Set does nothing. The list, the
 * fallback position and the names already warned about change together in Set.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace mk::SortingLayers {

namespace {
struct State : EngineModule {
  std::vector<std::string> names = DefaultOrder();
  int fallback = 1;
  std::set<std::string, std::less<>> warned;
};

State* S() { return Engine::CurrentModule<State>(); }

int FindIndex(const std::vector<std::string>& names, std::string_view name) {
  auto it = std::find(names.begin(), names.end(), name);
  return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}
}  // namespace

const std::vector<std::string>& DefaultOrder() {
  static const std::vector<std::string> order{"Background", "Default", "Character", "Tools", "Front", "UI"};
  return order;
}

void Set(std::vector<std::string> backToFront) {
  State* s = S();
  if (!s) return;
  s->names = std::move(backToFront);
  // FindIndex gives -1 for a list without "Default", which max turns into 0; the default order
  // gives 1.
  s->fallback = std::max(0, FindIndex(s->names, "Default"));
  s->warned.clear();
}

const std::vector<std::string>& Names() {
  const State* s = S();
  return s ? s->names : DefaultOrder();
}

int IndexOf(std::string_view name) {
  State* s = S();
  // Layer names are few and short; a linear scan beats hashing here.
  int i = FindIndex(s ? s->names : DefaultOrder(), name);
  if (i >= 0) return i;
  // emplace reports true only for a name not yet in the set; without an engine nothing is
  // remembered, so each lookup warns.
  if (!s || s->warned.emplace(name).second) log::Warn("[Render] unknown sorting layer \"" + std::string(name) + "\"");
  return s ? s->fallback : 1;
}

}  // namespace mk::SortingLayers
