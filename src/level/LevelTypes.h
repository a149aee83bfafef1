#pragma once
namespace mk {
// Registers the level engine's component types with the content format.
void RegisterLevelTypes();
}  // namespace mk
