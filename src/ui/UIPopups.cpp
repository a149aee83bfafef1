/*
 * Runs the settings, language, rating and no-internet popups and the splash's progress bar.
 * Buttons are wired in Start and mostly post events, leaving it to the listeners to open or close
 * panels; the rating popup instead hides itself after a delay. Settings and language listen for
 * ChangeLanguage only while enabled, so each connects in OnEnable and disconnects in OnDisable.
 * The rating popup reaches outside services through hooks kept in an engine module, which have to
 * be installed before a rating finishes to take effect.
 */
#include "ui/UIPopups.h"

#include <algorithm>

#include "core/Util.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/content/Describe.h"
#include "engine/render/SpriteField.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "localization/LanguageObj.h"
#include "ui/panels/UIManager.h"

namespace mk {

namespace {

// Does nothing when there is no dispatcher, so button handlers can post without checking.
void Post(EventID id, const EventParam& param = {}) {
  if (EventDispatcher* bus = EventDispatcher::Instance()) bus->PostEvent(id, param);
}

// Kept as an engine module, so the hooks belong to the running engine and are shared by every
// rating popup in it.
struct RateHookState : EngineModule {
  UIPopupRate::Hooks hooks;
};

}  // namespace

// ---- settings

void UISetting::Describe(Fields<UISetting>& f) {
  f.Inherit<UICore>()
      .Field("btnBack", &UISetting::btnBack)
      .Field("btnLanguage", &UISetting::btnLanguage)
      .Field("txtAppVersion", &UISetting::txtAppVersion)
      .Field("languageObj", &UISetting::languageObj)
      .Field("currentLanguageImg", &UISetting::currentLanguageImg);
}

// For display only: the dots cannot be put back, since 1.10 and 11.0 both give 110.
std::string UISetting::VersionText(const std::string& appVersion) {
  std::string out;
  for (char c : appVersion)
    if (c != '.') out += c;
  return out;
}

void UISetting::Start() {
  if (Text* t = txtAppVersion.Get()) t->text = VersionText(UIManager::appVersion());
  if (Button* b = btnBack.Get()) b->onClick.AddListener(*this, [] { Post(EventID::HideSetting); });
  if (Button* b = btnLanguage.Get()) b->onClick.AddListener(*this, [] { Post(EventID::ShowLanguage); });
  ShowCurrentFlag();
}

void UISetting::OnEnable() {
  if (EventDispatcher* bus = EventDispatcher::Instance())
    changeLanguage_ = bus->RegisterListener(
        EventID::ChangeLanguage, EventCallback::Custom(this, "UISetting.ChangeLanguage", [this](const EventParam&) {
          ShowCurrentFlag();
        }));
}

void UISetting::OnDisable() { changeLanguage_.Disconnect(); }

// Called from Start and again on each ChangeLanguage. If the list has no flag for the language,
// the image keeps the one it had.
void UISetting::ShowCurrentFlag() {
  LanguageObj* obj = languageObj.Get();
  Image* img = currentLanguageImg.Get();
  if (!obj || !img) return;
  if (const Sprite* flag = obj->getImgByLanguage()) img->sprite = *flag;
}

// ---- language

void UIPopupLanguage::Describe(Fields<UIPopupLanguage>& f) {
  f.Inherit<UICore>()
      .Field("btnBack", &UIPopupLanguage::btnBack)
      .Field("languageTemplate", &UIPopupLanguage::languageTemplate)
      .Field("languageGroup", &UIPopupLanguage::languageGroup);
}

void UIPopupLanguage::Start() {
  if (Button* b = btnBack.Get()) b->onClick.AddListener(*this, [] { Post(EventID::HideLanguage); });
  CreateLanguageObj();
}

void UIPopupLanguage::OnEnable() {
  if (EventDispatcher* bus = EventDispatcher::Instance())
    changeLanguage_ = bus->RegisterListener(
        EventID::ChangeLanguage,
        EventCallback::Custom(this, "UIPopupLanguage.ChangeLanguage", [this](const EventParam&) {
          // A reference whose button is gone tests false and is passed over.
          for (const Ref<LanguageObj>& obj : languageObjs)
            if (obj) obj->UpdateStatus();
        }));
}

void UIPopupLanguage::OnDisable() { changeLanguage_.Disconnect(); }

void UIPopupLanguage::CreateLanguageObj() {
  if (created_) return;
  // Set before the template is checked, so a missing template is reported once and not tried
  // again.
  created_ = true;
  languageObjs.clear();
  LanguageObj* tmpl = languageTemplate.Get();
  if (!tmpl) {
    log::Warn("[UIPopupLanguage] " + gameObject().Path() + ": no language button to copy (languageTemplate)");
    return;
  }
  const int listed = static_cast<int>(tmpl->listLanguage.size());
  // The shorter of the two limits wins: a list of 7 gives 7 buttons and a warning, a list of 12
  // gives 10 and none.
  const int count = std::min(kButtons, listed);
  if (listed < kButtons)
    log::Warn("[UIPopupLanguage] " + gameObject().Path() + ": the language button lists " + std::to_string(listed) +
              " languages of " + std::to_string(kButtons) + "; only those get a button");
  GameObject* group = languageGroup.Get();
  // Without a group the copies become siblings of the template.
  Transform* parent = group ? &group->transform() : tmpl->gameObject().transform().parent();
  for (int i = 0; i < count; ++i) {
    GameObject* copy = gameObject().scene().Instantiate(tmpl->gameObject(), parent);
    if (!copy) continue;
    copy->SetName(tmpl->gameObject().name() + "_" + std::to_string(i));
    // Switches the copy on even if the template it was made from is inactive.
    copy->SetActive(true);
    LanguageObj* obj = copy->GetComponent<LanguageObj>();
    // Only buttons whose Init(i) succeeds are kept, and so only those are refreshed when the
    // language changes.
    if (obj && obj->Init(i)) languageObjs.emplace_back(obj);
  }
  // The template is only a pattern.
  tmpl->gameObject().SetActive(false);
}

// ---- rate

void UIPopupRate::Describe(Fields<UIPopupRate>& f) {
  f.Inherit<UICore>()
      .Field("stars", &UIPopupRate::stars)
      .Field("spr", &UIPopupRate::spr)
      .Field("starButtons", &UIPopupRate::starButtons);
}

// Replaces the whole set at once, so a hook left empty clears the earlier one. Without a current
// engine the call has no effect.
void UIPopupRate::SetHooks(Hooks hooks) {
  if (Engine* e = Engine::Current()) e->Module<RateHookState>().hooks = std::move(hooks);
}

void UIPopupRate::Start() {
  for (size_t i = 0; i < starButtons.size(); ++i)
    if (Button* b = starButtons[i].Get()) b->onClick.AddListener(*this, [this, i] { Rate(static_cast<int>(i) + 1); });
}

void UIPopupRate::OnEnable() {
  // A popup shown again takes a new rating.
  pending_ = false;
}

// Lights the stars, saves that a rating was given, then starts the delayed close. The saving
// happens at once, so it does not depend on the wait running to its end.
void UIPopupRate::Rate(int star) {
  for (size_t i = 0; i < stars.size(); ++i) {
    Image* img = stars[i].Get();
    // For a rating of 3, indices 0 to 2 take spr[1] and the rest spr[0]. A star whose sprite is
    // not in the list keeps its picture.
    const size_t which = static_cast<int>(i) < star ? 1 : 0;
    if (img && which < spr.size()) img->sprite = spr[which];
  }
  SaveActivityTime(true);
  // Stored ahead of the pending check, so the last tap within the wait decides: 3 followed by 5
  // asks for a review.
  star_ = star;
  // One close and at most one review per rating, however fast the taps come.
  if (pending_) return;
  pending_ = true;
  // If the routine does not start, the flag is released; otherwise every later tap would be
  // ignored as pending.
  if (!UIManager::DoStartRoutine(Finish(), *this)) pending_ = false;
}

// Reads star_ only after the wait, to act on the final choice. Each hook may be absent and is
// tested on its own. Hiding the panel and calling hideMREC happen for any rating, not just five
// stars.
Routine UIPopupRate::Finish() {
  co_await WaitForSecondsRealtime(0.5);
  RateHookState* s = Engine::CurrentModule<RateHookState>();
  if (star_ == 5) {
    log::Info("[UIPopupRate] five stars: asking for a review");
    if (s && s->hooks.setShowCheckAOA) s->hooks.setShowCheckAOA();
    if (s && s->hooks.startRequestReview) s->hooks.startRequestReview();
    else log::Warn("[UIPopupRate] no review service installed; the review request is left out");
  }
  pending_ = false;
  Hide();
  if (s && s->hooks.hideMREC) s->hooks.hideMREC();
}

void UIPopupRate::SaveActivityTime(bool isFinish) {
  // Only a finished rating is recorded; a call with false leaves the preference as it was.
  if (!isFinish) return;
  Preferences& prefs = Preferences::Get();
  prefs.SetInt(kPreference, 1);
  prefs.Save();
}

// ---- no internet

void UIPopupInternet::Describe(Fields<UIPopupInternet>& f) {
  f.Inherit<UICore>().Field("btnRetry", &UIPopupInternet::btnRetry);
}

void UIPopupInternet::Start() {
  if (Button* b = btnRetry.Get()) b->onClick.AddListener(*this, [this] { CheckInternet(); });
}

void UIPopupInternet::CheckInternet() {
  if (Util::InternetConnection()) Post(EventID::InternetConnection, true);
  else log::Info("[UIPopupInternet] still no network");
}

// ---- splash

void UISplash::Describe(Fields<UISplash>& f) {
  f.Field("sld", &UISplash::sld).Field("warning", &UISplash::warning);
}

// The value goes to the slider unscaled, so callers must pass it in the slider's own range.
void UISplash::Setpercent(float percent) {
  if (Slider* s = sld.Get()) s->SetValue(percent);
}

}  // namespace mk
