#pragma once
namespace mk {
// Registers the data layer's component types with the content format.
void RegisterDataTypes();
}  // namespace mk
