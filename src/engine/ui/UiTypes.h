#pragma once
// Registers every UI component type with the content format.
namespace mk {
void RegisterUiTypes();
}  // namespace mk
