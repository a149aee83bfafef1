#pragma once
namespace mk {
// Registers the localization components with the content format.
void RegisterLocalizationTypes();
}  // namespace mk
