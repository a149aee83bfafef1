#pragma once
// One button of the language popup: the language's flag, its name in the
// current language (in capitals), a selected or plain background; a tap
// makes its language current, stores it and posts ChangeLanguage.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/content/Fields.h"
#include "engine/render/Sprite.h"

namespace mk {

class Button;
class Image;
class Text;

struct LanguageData {
  std::string language;  // one of LocalizationTable::kLanguages
  Sprite spr;            // its flag
  static void Describe(Fields<LanguageData>& f);
};

class LanguageObj : public Component {
 public:
  std::vector<LanguageData> listLanguage;  // the languages, in button order
  Sprite notSelected;
  Sprite selected;
  Ref<Button> btn;
  Ref<Text> txt;
  Ref<Image> flag;
  int index = 0;
  std::string stringLanguage;

  // Makes this the button of listLanguage[index]; false (logged, nothing
  // changed) when the list has no such entry.
  bool Init(int index);
  // Background by selection and the name in the current language.
  void UpdateStatus();
  // The flag of the current language, or null when the list lacks it.
  const Sprite* getImgByLanguage() const;
  // What a tap does.
  void Choose();

  static void Describe(Fields<LanguageObj>& f);

 private:
  void Wire();
  bool wired_ = false;
};

}  // namespace mk
