#pragma once
namespace mk {
// Registers the foundation's component types with the content format.
void RegisterCoreTypes();
}  // namespace mk
