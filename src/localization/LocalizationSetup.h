#pragma once
// Chooses the language when the game starts: the one this run was told to
// use (--lang), else the one the player picked before ("CurrentLanguage"),
// else the device's system language when the game is made in it, else
// English. A choice made from the system language is stored.
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/content/Fields.h"

namespace mk {

class LocalizationSetup : public Component {
 public:
  static constexpr const char* kPreference = "CurrentLanguage";

  // Language = `localization`, stored as the player's choice.
  static void SetLocalization(const std::string& localization);
  // The game's language for a device whose system language is `system` (a
  // language name such as "French"): itself when supported, else "English".
  static std::string FromSystemLanguage(std::string_view system);
  // Makes this engine's run use `language` from now on, over any stored
  // choice, without storing it (the command line's --lang).
  static void UseLanguageForThisRun(const std::string& language);
  // The start-up choice itself; the component runs it when it is created.
  static void ChooseAtStart();

  static void Describe(Fields<LocalizationSetup>& f);

 protected:
  void Awake() override;
};

}  // namespace mk
