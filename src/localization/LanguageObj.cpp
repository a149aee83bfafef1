/*
 * Shows one language from a list as a button with a flag and a name, and switches to that language
 * on a click. Init picks the entry and hooks up the events; from then on a click sets the language
 * and posts ChangeLanguage, and a localization change refreshes the background and text. The
 * current language is read from LocalizationTable, not kept here.
 */
#include "localization/LanguageObj.h"

#include "core/EventDispatcher.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/content/Describe.h"
#include "engine/render/SpriteField.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationSetup.h"
#include "localization/LocalizationTable.h"

namespace mk {

void LanguageData::Describe(Fields<LanguageData>& f) {
  f.Field("language", &LanguageData::language).Field("spr", &LanguageData::spr);
}

void LanguageObj::Describe(Fields<LanguageObj>& f) {
  f.Field("listLanguage", &LanguageObj::listLanguage)
      .Field("notSelected", &LanguageObj::notSelected)
      .Field("selected", &LanguageObj::selected)
      .Field("btn", &LanguageObj::btn)
      .Field("txt", &LanguageObj::txt)
      .Field("flag", &LanguageObj::flag)
      .Field("index", &LanguageObj::index)
      .Field("stringLanguage", &LanguageObj::stringLanguage);
}

// A number outside the list is refused before anything is written, so the entry keeps what it had:
// with 3 languages, 0 to 2 pass.
bool LanguageObj::Init(int at) {
  if (at < 0 || static_cast<size_t>(at) >= listLanguage.size()) {
    log::Warn("[Localization] " + gameObject().Path() + ": no language number " + std::to_string(at) + " in its list of " +
              std::to_string(listLanguage.size()));
    return false;
  }
  index = at;
  const LanguageData& data = listLanguage[static_cast<size_t>(at)];
  if (Image* f = flag.Get()) f->sprite = data.spr;
  stringLanguage = data.language;
  if (Text* t = txt.Get()) t->text = ToUpper(stringLanguage);
  Wire();
  UpdateStatus();
  return true;
}

void LanguageObj::Wire() {
  // A repeated Init must not add the listeners again, or one click would choose twice. They read
  // stringLanguage when they run, so they follow a later Init.
  if (wired_) return;
  wired_ = true;
  if (Button* b = btn.Get()) b->onClick.AddListener(*this, [this] { Choose(); });
  LocalizationTable::AddLocalizationChanged(*this, [this] { UpdateStatus(); });
}

void LanguageObj::UpdateStatus() {
  if (Button* b = btn.Get())
    if (Image* background = b->gameObject().GetComponent<Image>())
      background->sprite = stringLanguage == LocalizationTable::Language() ? selected : notSelected;
  if (Text* t = txt.Get()) t->text = ToUpper(LocalizationTable::Localize(stringLanguage));
}

// Null when the list lacks the current language; otherwise the pointer refers into listLanguage
// and is good only while that list is unchanged.
const Sprite* LanguageObj::getImgByLanguage() const {
  for (const LanguageData& data : listLanguage)
    if (data.language == LocalizationTable::Language()) return &data.spr;
  return nullptr;
}

void LanguageObj::Choose() {
  if (stringLanguage.empty()) return;
  // The language is set before the event goes out, and is set even when there is no dispatcher.
  LocalizationSetup::SetLocalization(stringLanguage);
  if (EventDispatcher* bus = EventDispatcher::Instance()) bus->PostEvent(EventID::ChangeLanguage);
}

}  // namespace mk
