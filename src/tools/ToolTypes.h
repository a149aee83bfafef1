#pragma once
namespace mk {
// Registers the tools' component types with the content format.
void RegisterToolTypes();
}  // namespace mk
