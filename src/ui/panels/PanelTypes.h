#pragma once
namespace mk {
// Registers the panel building blocks' component types with the content format.
void RegisterPanelTypes();
}  // namespace mk
