#pragma once
namespace mk {
// Registers the level engine's component types with the content format.
void RegisterLevelTypes();
// Registers every component type a level file may hold: the level's own and
// those of the modules below it (core, data, rendering, colliders,
// skeletons, scratch layers, UI, the page-curl book, the tools).
void RegisterLevelContentTypes();
}  // namespace mk
