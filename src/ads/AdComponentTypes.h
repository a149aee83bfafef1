#pragma once
namespace mk {
// The advert components, for scene files.
void RegisterAdTypes();
}  // namespace mk
