#pragma once
// Puts the localized text of a key into the text label on its object and
// keeps it current: the label is written again on every language change.
#include <string>

#include "engine/Component.h"
#include "engine/content/Fields.h"

namespace mk {

class Text;

class LocalizationText : public Component {
 public:
  std::string localizationID;  // the key
  bool isUpper = false;        // shown in capitals (Unicode-correct)
  std::string argument;        // replaces "{0}" in the text, e.g. a level number

  // Changes what the label shows, refreshing it at once.
  void SetKey(const std::string& key);
  void SetArgument(const std::string& value);
  // Writes the label from the key now.
  void Refresh();
  // The text the label gets in the current language.
  std::string Resolve() const;

  static void Describe(Fields<LocalizationText>& f);

 protected:
  void Start() override;

 private:
  Ref<Text> txtObj;
  bool subscribed_ = false;
};

}  // namespace mk
