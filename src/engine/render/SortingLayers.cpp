#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/Log.h"

namespace mk::SortingLayers {

namespace {
struct State {
  std::vector<std::string> names = DefaultOrder();
  int fallback = 1;
  std::set<std::string, std::less<>> warned;
};

State& S() {
  static State s;
  return s;
}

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
  State& s = S();
  s.names = std::move(backToFront);
  s.fallback = std::max(0, FindIndex(s.names, "Default"));
  s.warned.clear();
}

const std::vector<std::string>& Names() { return S().names; }

int IndexOf(std::string_view name) {
  State& s = S();
  // Layer names are few and short; a linear scan beats hashing here.
  int i = FindIndex(s.names, name);
  if (i >= 0) return i;
  if (s.warned.emplace(name).second) log::Warn("[Render] unknown sorting layer \"" + std::string(name) + "\"");
  return s.fallback;
}

}  // namespace mk::SortingLayers
