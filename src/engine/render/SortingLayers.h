#pragma once
// The named sorting layers in their authored order, back to front. The list
// is a project setting of the current engine (the default order without
// one): content names layers, the renderer sorts by index.
#include <string>
#include <string_view>
#include <vector>

namespace mk::SortingLayers {

// Back to front: "Background", "Default", "Character", "Tools", "Front", "UI".
const std::vector<std::string>& DefaultOrder();
// Replaces the order (a project setting, set once at start-up or per test).
void Set(std::vector<std::string> backToFront);
const std::vector<std::string>& Names();
// Position in the order; an unknown name logs once and sorts as "Default"
// (or first when the list has no "Default").
int IndexOf(std::string_view name);

}  // namespace mk::SortingLayers
