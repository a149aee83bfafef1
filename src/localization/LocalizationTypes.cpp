/*
 * Ties the localization component classes to the names content uses for them; the template calls
 * name each class, so its header is included here.
 */
#include "localization/LocalizationTypes.h"

#include "engine/content/Describe.h"
#include "engine/render/SpriteField.h"
#include "localization/LanguageObj.h"
#include "localization/LocalizationSetup.h"
#include "localization/LocalizationText.h"

namespace mk {

void RegisterLocalizationTypes() {
  RegisterComponent<LocalizationSetup>("LocalizationSetup");
  RegisterComponent<LocalizationText>("LocalizationText");
  RegisterComponent<LanguageObj>("LanguageObj");
}

}  // namespace mk
