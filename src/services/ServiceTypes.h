#pragma once
namespace mk {
// The service components, for scene files.
void RegisterServiceTypes();
}  // namespace mk
