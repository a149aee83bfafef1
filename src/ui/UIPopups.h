#pragma once
// The small popups: settings, language, rate and no internet (panels the
// navigation opens and closes, each reporting the player's choice by an
// event or a call, none opening another) and the splash's progress bar.
#include <functional>
#include <string>
#include <vector>

#include "core/EventDispatcher.h"
#include "engine/Component.h"
#include "engine/content/Fields.h"
#include "engine/render/Sprite.h"
#include "ui/panels/UICore.h"

namespace mk {

class Button;
class GameObject;
class Image;
class LanguageObj;
class Slider;
class Text;
class Transform;

// Music, sound and vibration are switches of their own (UIToggle), read by
// their managers; the panel itself closes, opens the languages and shows
// the version and the current language's flag.
class UISetting : public UICore {
 public:
  Ref<Button> btnBack;      // posts HideSetting
  Ref<Button> btnLanguage;  // posts ShowLanguage
  Ref<Text> txtAppVersion;  // the version without its dots (1.0.3 shows 103)
  Ref<LanguageObj> languageObj;  // only its list of flags is used
  Ref<Image> currentLanguageImg;

  // The version as the panel shows it.
  static std::string VersionText(const std::string& appVersion);
  void ShowCurrentFlag();

  static void Describe(Fields<UISetting>& f);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  EventConnection changeLanguage_;
};

// One button per language of the template's list, built once when it first
// runs; a list shorter than the ten languages gives fewer buttons (logged).
class UIPopupLanguage : public UICore {
 public:
  static constexpr int kButtons = 10;
  Ref<Button> btnBack;  // posts HideLanguage
  Ref<LanguageObj> languageTemplate;
  Ref<GameObject> languageGroup;  // parent of the buttons (a layout group)
  std::vector<Ref<LanguageObj>> languageObjs;

  void CreateLanguageObj();

  static void Describe(Fields<UIPopupLanguage>& f);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  EventConnection changeLanguage_;
  bool created_ = false;
};

// Five stars; any tap lights that many, remembers that the player rated
// ("rate" = 1) and closes the popup 0.5 s later (real time); five stars
// also ask the store for a review then. Taps during the wait change the
// stars but start no second close or review.
class UIPopupRate : public UICore {
 public:
  static constexpr const char* kPreference = "rate";
  std::vector<Ref<Image>> stars;         // left to right
  std::vector<Sprite> spr;               // [0] star off, [1] star on
  std::vector<Ref<Button>> starButtons;  // tap i rates i + 1

  // What a five-star rating starts outside the interface: the store's review
  // request, the app-open advert check and the medium rectangle's hiding.
  // Installed once per run by whoever owns those services.
  struct Hooks {
    std::function<void()> startRequestReview;
    std::function<void()> setShowCheckAOA;
    std::function<void()> hideMREC;
  };
  static void SetHooks(Hooks hooks);

  void Rate(int star);
  void SaveActivityTime(bool isFinish);
  // A rating is waiting for its 0.5 s to pass.
  bool pending() const { return pending_; }

  static void Describe(Fields<UIPopupRate>& f);

 protected:
  void Start() override;
  void OnEnable() override;

 private:
  Routine Finish();
  bool pending_ = false;
  int star_ = 0;
};

// Retry checks the connection; with one it posts InternetConnection (true)
// and the navigation closes the popup; without one it stays.
class UIPopupInternet : public UICore {
 public:
  Ref<Button> btnRetry;
  void CheckInternet();

  static void Describe(Fields<UIPopupInternet>& f);

 protected:
  void Start() override;
};

class UISplash : public Component {
 public:
  Ref<Slider> sld;
  Ref<GameObject> warning;
  void Setpercent(float percent);

  static void Describe(Fields<UISplash>& f);
};

}  // namespace mk
