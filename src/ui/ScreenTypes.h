#pragma once
namespace mk {
// Registers the screens', popups' and toast's component types with the content format.
void RegisterScreenTypes();
}  // namespace mk
