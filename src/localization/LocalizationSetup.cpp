/*
 * Works out one language name and hands it to LocalizationTable::SetLanguage, which tells the
 * listeners. ChooseAtStart tries the forced language, the stored preference and the device's
 * language in that order, and returns at the first that applies; UseLanguageForThisRun fills the
 * first of these and SetLocalization the second.
 */
#include "localization/LocalizationSetup.h"

#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/content/Describe.h"
#include "localization/LocalizationTable.h"
#include "localization/detail/LocalizationState.h"
#include "platform/Services.h"

namespace mk {

void LocalizationSetup::Describe(Fields<LocalizationSetup>&) {}

void LocalizationSetup::Awake() { ChooseAtStart(); }

void LocalizationSetup::ChooseAtStart() {
  // Comes first because HasLanguage below needs the tables, and because reading resets the
  // language to English when none is forced.
  LocalizationTable::Read();
  detail::LocalizationState& s = detail::Localization();
  if (!s.forced.empty()) {
    LocalizationTable::SetLanguage(s.forced, "run");
    return;
  }
  Preferences& prefs = Preferences::Get();
  if (prefs.HasKey(kPreference)) {
    const std::string stored = prefs.GetString(kPreference);
    // A hand-edited file or a later version's language: the first lookup turns the store to English; the
    // stored value is left alone.
    if (!LocalizationTable::HasLanguage(stored))
      log::Warn("[Localization] the stored language \"" + stored + "\" has no table; playing in English");
    LocalizationTable::SetLanguage(stored, "stored");
    return;
  }
  const std::string system = Platform::Device().Facts().systemLanguage;
  const std::string language = FromSystemLanguage(system);
  log::Info("[Localization] first start: system language " + system + ", playing in " + language);
  LocalizationTable::SetLanguage(language, "system");
  // From the next start on this value is found as stored, so a later change of the device's
  // language has no effect.
  prefs.SetString(kPreference, language);
  prefs.Save();
}

// The match is exact: "French" stays "French", "french" gives "English".
std::string LocalizationSetup::FromSystemLanguage(std::string_view system) {
  // English is the answer for every language the game is not made in.
  for (std::string_view lang : LocalizationTable::kLanguages)
    if (lang == system) return std::string(lang);
  return "English";
}

void LocalizationSetup::SetLocalization(const std::string& localization) {
  LocalizationTable::SetLanguage(localization, "player");
  Preferences& prefs = Preferences::Get();
  prefs.SetString(kPreference, localization);
  prefs.Save();
}

void LocalizationSetup::UseLanguageForThisRun(const std::string& language) {
  // Set before the language: a listener's lookup may trigger the first Read, which would otherwise
  // reset the language to English.
  detail::Localization().forced = language;
  LocalizationTable::SetLanguage(language, "run");
}

}  // namespace mk
