/*
 * Start finds the label and subscribes Refresh to language changes; Refresh writes the result of
 * Resolve, which asks LocalizationTable each time, so no text is cached here.
 */
#include "localization/LocalizationText.h"

#include "engine/GameObject.h"
#include "engine/content/Describe.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationTable.h"

namespace mk {

void LocalizationText::Describe(Fields<LocalizationText>& f) {
  f.Field("localizationID", &LocalizationText::localizationID)
      .Field("isUpper", &LocalizationText::isUpper)
      .Field("argument", &LocalizationText::argument);
}

void LocalizationText::Start() {
  txtObj = gameObject().GetComponent<Text>();
  // The flag keeps a repeated Start from subscribing twice, which would write the label twice per
  // change.
  if (!subscribed_) LocalizationTable::AddLocalizationChanged(*this, [this] { Refresh(); });
  subscribed_ = true;
  Refresh();
}

std::string LocalizationText::Resolve() const {
  std::string text = argument.empty() ? LocalizationTable::Localize(localizationID)
                                      : LocalizationTable::Localize(localizationID, argument);
  return isUpper ? ToUpper(text) : text;
}

void LocalizationText::Refresh() {
  // SetKey and SetArgument may run before Start, so the label is looked up here as well.
  if (!txtObj) txtObj = gameObject().GetComponent<Text>();
  if (Text* label = txtObj.Get()) label->text = Resolve();
}

void LocalizationText::SetKey(const std::string& key) {
  localizationID = key;
  Refresh();
}

void LocalizationText::SetArgument(const std::string& value) {
  argument = value;
  Refresh();
}

}  // namespace mk
