/*
 * Routes UI events to panels and runs the splash, the connectivity check and the back key. Awake
 * fills in the panels and subscribes to the data-loaded callback; DataLoaded then starts the
 * splash timer, the app-open routine and the delayed event for home. Update moves the splash bar
 * on and takes up a back press that had to wait. The timer and the advert share firstSplash and
 * aoaIsShowing, which decide who may take the splash away, and both do it through HideSplash. The
 * event handlers listen between OnEnable and OnDisable.
 */
#include "ui/GameUIManager.h"

#include <algorithm>

#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "audio/VibrateManager.h"
#include "core/Util.h"
#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Trace.h"
#include "engine/content/Describe.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/GameServices.h"
#include "ui/UIHome.h"
#include "ui/UIIngame.h"
#include "ui/UIListLevel.h"
#include "ui/UIPopups.h"
#include "ui/panels/UIAnimation.h"
#include "ui/panels/UICore.h"
#include "ui/panels/UIToggle.h"
#include "ui/panels/UIVibrate.h"

namespace mk {

namespace {
constexpr const char* kFirstOpen = "isFirstOpen";
constexpr const char* kRate = "rate";

// Returns a copy, and a default-built GameConfig while no data is loaded, so callers need no null
// check. A copy held by a caller does not follow later changes to the shared configuration.
GameConfig Config() {
  if (DataManager::HasInstance() && DataManager::Instance()->gameConfig) return *DataManager::Instance()->gameConfig;
  return GameConfig{};
}

// The splash is no animated panel, so it says itself when it comes and goes.
void NoteSplash(bool shown) {
  if (Trace::On()) Trace::Line("panel").Str("name", "UISplash").Str("kind", "Splash").Str("state", shown ? "shown" : "hidden");
}

// A panel missing from the scene costs a warning and nothing more; the event's sound and advert
// still follow. HidePanel passes over a missing panel without a word.
void ShowPanel(UICore* p, const char* name) {
  if (p) p->Show();
  else log::Warn(std::string("[GameUIManager] no ") + name + " panel in the scene");
}

void HidePanel(UICore* p) {
  if (p) p->Hide();
}
}  // namespace

void GameUIManager::Describe(Fields<GameUIManager>& f) {
  f.Field("UIListLevel", &GameUIManager::UIListLevel_)
      .Field("UISetting", &GameUIManager::UISetting)
      .Field("UIPopupRate", &GameUIManager::UIPopupRate)
      .Field("UIPopupInternet", &GameUIManager::UIPopupInternet)
      .Field("UIPopupLanguage", &GameUIManager::UIPopupLanguage)
      .Field("UISplash", &GameUIManager::UISplash_)
      .Field("UIHome", &GameUIManager::UIHome_)
      .Field("minPercent", &GameUIManager::minPercent)
      .Field("maxPercent", &GameUIManager::maxPercent);
}

// Fills only the references that are still empty, so a panel authored in the scene wins over one
// found by type.
void GameUIManager::FindPanels() {
  Scene& scene = gameObject().scene();
  // The second argument is a null pointer whose type alone matters: it names the class to search
  // for. The type of the reference would not do, because several are Ref<UICore> and would match
  // some other panel.
  auto find = [&](auto& ref, auto* typed) {
    using T = std::remove_pointer_t<decltype(typed)>;
    if (!ref) ref = scene.FindObjectOfType<T>(true);
  };
  // The mk:: prefix is needed because the member of the same name hides the class inside this
  // method.
  find(UISetting, static_cast<mk::UISetting*>(nullptr));
  find(UIPopupRate, static_cast<mk::UIPopupRate*>(nullptr));
  find(UIPopupLanguage, static_cast<mk::UIPopupLanguage*>(nullptr));
  find(UIListLevel_, static_cast<mk::UIListLevel*>(nullptr));
  find(UISplash_, static_cast<mk::UISplash*>(nullptr));
  find(UIHome_, static_cast<mk::UIHome*>(nullptr));
  // The field holds the UIAnimation beside the popup, not the popup itself, so this one cannot go
  // through find.
  if (!UIPopupInternet)
    if (auto* popup = scene.FindObjectOfType<mk::UIPopupInternet>(true))
      UIPopupInternet = popup->gameObject().GetComponent<UIAnimation>();
  // The switches live in the settings popup, built from its prefab at run
  // time, so the managers get them here, before they first run.
  mk::UISetting* setting = static_cast<mk::UISetting*>(UISetting.Get());
  if (!setting) return;
  // The vibration switch is known by its type, the other two by the names of their objects, so
  // renaming "Music" or "Sound" in the prefab leaves that manager without its switch. A switch a
  // manager already has is kept.
  for (UIToggle* t : setting->gameObject().GetComponentsInChildren<UIToggle>(true)) {
    const std::string& name = t->gameObject().name();
    if (auto* v = dynamic_cast<UIVibrate*>(t)) {
      if (VibrateManager* m = VibrateManager::instance(); m && !m->vibrateToggle) m->vibrateToggle = v;
    } else if (name == "Music") {
      if (MusicManager* m = MusicManager::instance(); m && !m->musicToggle) m->musicToggle = t;
    } else if (name == "Sound") {
      // SoundManager takes the plain Toggle on the same object, where the other two managers take
      // the UIToggle.
      if (SoundManager* m = SoundManager::instance(); m && !m->soundToggle) m->soundToggle = t->gameObject().GetComponent<Toggle>();
    }
  }
}

void GameUIManager::Awake() {
  FindPanels();
  // The callback holds a Ref and checks it, so a call that comes after this component is gone does
  // nothing. The handle lets OnDestroy unsubscribe.
  Ref<GameUIManager> self(this);
  dataLoadedHandle_ = DataManager::AddOnDataLoaded([self] {
    if (GameUIManager* m = self.Get()) m->DataLoaded();
  });
}

void GameUIManager::OnDestroy() { DataManager::RemoveOnDataLoaded(dataLoadedHandle_); }

// Registers one handler and keeps its connection in connections_. OnDisable ends the listening by
// dropping those connections, so a listener added without this helper would outlast it.
void GameUIManager::On(EventID id, void (GameUIManager::*handler)(const EventParam&)) {
  connections_.push_back(
      EventDispatcher::Instance()->RegisterListener(id, EventCallback::Of(this, handler), EventType::Normal));
}

void GameUIManager::OnEnable() {
  On(EventID::ShowListLevel, &GameUIManager::ShowListLevel);
  On(EventID::HideListLevel, &GameUIManager::HideListLevel);
  On(EventID::ShowSetting, &GameUIManager::ShowSetting);
  On(EventID::HideSetting, &GameUIManager::HideSetting);
  On(EventID::ShowLanguage, &GameUIManager::ShowLanguage);
  On(EventID::HideLanguage, &GameUIManager::HideLanguage);
  On(EventID::ShowHome, &GameUIManager::ShowHome);
  On(EventID::HideHome, &GameUIManager::HideHome);
  On(EventID::InitLevel, &GameUIManager::InitLevel);
  On(EventID::InternetConnection, &GameUIManager::InternetConnectionHandler);
  On(EventID::WinLevel, &GameUIManager::WinLevel);
  On(EventID::ShowSplash, &GameUIManager::ShowSplash);
  On(EventID::HideSplash, &GameUIManager::HideSplashHandler);
}

void GameUIManager::OnDisable() { connections_.clear(); }

// Runs once the data is in, since the countdown comes from the configuration. Home is asked for
// after 1 second, well before the splash ends at 4 or 5, so it comes up behind it.
void GameUIManager::DataLoaded() {
  Ref<GameUIManager> self(this);
  Tweens::DelayedCall(1,
                      [self] {
                        // A level started straight away (--level) stays in front.
                        if (self && !self->levelStarted_) EventDispatcher::Instance()->PostEvent(EventID::ShowHome);
                      },
                      true)
      .SetTarget(*this);
  countdownCheckInternet = Config().levelCountdown;
  Preferences& prefs = Preferences::Get();
  // A missing key reads as 1, so the first launch counts as a first open. The 0 is saved at once,
  // so the next launch is no longer one even if this run ends early.
  isFirstOpen = prefs.GetInt(kFirstOpen, 1) == 1;
  prefs.SetInt(kFirstOpen, 0);
  prefs.Save();
  isSplashLoading = true;
  time = 0;
  // The app-open routine below waits one second less than the bar takes: 4 of 5 seconds on a first
  // open, 3 of 4 otherwise. That leaves the advert the last second to come up while the splash is
  // still there.
  totalLoadTime = isFirstOpen ? 5.f : 4.f;
  if (Trace::On())
    Trace::Line("splash").Bool("firstOpen", isFirstOpen).Num("seconds", totalLoadTime).Num("appOpenFrom",
                                                                                           isFirstOpen ? 4 : 3);
  // A splash that is already active was not brought up by ShowSplash, so it is noted here.
  if (UISplash* splash = UISplash_.Get(); splash && splash->gameObject().activeSelf()) NoteSplash(true);
  StartRoutine(AppOpenOverSplash(isFirstOpen ? 4.f : 3.f));
}

void GameUIManager::Update() {
  // This stands before the splash test, so a waiting back press is handled whether or not a splash
  // is loading.
  if (backPending_ && !AnyPanelMoving()) {
    backPending_ = false;
    HandleBack();
  }
  if (!isSplashLoading) return;
  // Despite its name, time holds the share of the load that is done, not seconds: with
  // totalLoadTime 4, a frame of 0.02 seconds adds 0.005. The lower bound keeps a zero load time
  // from dividing by zero.
  time += static_cast<float>(Time::deltaTime()) / std::max(totalLoadTime, 0.001f);
  // Maps the share onto the bar's range: from 0.2 to 1, half the time gives 0.6. The splash ends
  // when this value reaches 1, so maxPercent must be at least 1.
  const float percent = minPercent + (maxPercent - minPercent) * std::clamp(time, 0.f, 1.f);
  if (UISplash* s = UISplash_.Get()) s->Setpercent(percent);
  if (percent >= 1) {
    // Cleared before the hide, so from here on the ShowSplash and HideSplash events are obeyed. If
    // the app-open advert is up, HideSplash(false) does nothing and the advert's callback closes
    // the splash later.
    firstSplash = false;
    HideSplash(false);
    isSplashLoading = false;
  }
}

// Waits out timeStart, then for an advert with no time limit of its own. That can take longer than
// the splash lasts, so the splash is looked up afresh afterwards and without it no advert is
// shown.
Routine GameUIManager::AppOpenOverSplash(float timeStart) {
  co_await WaitForSeconds{timeStart};
  co_await WaitUntil{[] { return GameServices::Ads().AppOpenAvailable(); }};
  UISplash* splash = UISplash_.Get();
  if (!splash || !splash->gameObject().activeInHierarchy()) co_return;
  // Set before the advert is asked for, so the bar reaching its end meanwhile cannot pull the
  // splash away; only the forced hide in the callback gets through.
  aoaIsShowing = true;
  Ref<GameUIManager> self(this);
  GameServices::Ads().ShowAppOpen("open_app", [self] {
    if (GameUIManager* m = self.Get()) {
      m->firstSplash = false;
      m->HideSplash(true);
    }
  });
}

// An unforced hide gives way to the app-open advert. A splash that is missing or already hidden
// returns early, so when the timer and the advert both ask, the trace line and the backfill load
// happen once.
void GameUIManager::HideSplash(bool force) {
  UISplash* splash = UISplash_.Get();
  if ((!force && aoaIsShowing) || !splash || !splash->gameObject().activeSelf()) return;
  aoaIsShowing = false;
  splash->gameObject().SetActive(false);
  NoteSplash(false);
  IGameAds& ads = GameServices::Ads();
  if (!ads.BackfillIsReady()) ads.LoadBackfill();
}

// Ignored until the start-up splash has ended, so an early event cannot restart its timing. Later
// splashes run the bar from zero over 2 seconds.
void GameUIManager::ShowSplash(const EventParam&) {
  if (firstSplash) return;
  time = 0;
  if (UISplash* s = UISplash_.Get()) s->gameObject().SetActive(true);
  NoteSplash(true);
  totalLoadTime = 2;
  isSplashLoading = true;
}

// The start-up splash is ended by its timer or its advert, not by this event.
void GameUIManager::HideSplashHandler(const EventParam&) {
  if (!firstSplash) HideSplash(false);
}

void GameUIManager::ShowListLevel(const EventParam&) {
  ShowPanel(UIListLevel_.Get(), "ListLevel");
  GameServices::Ads().ShowMREC("ListLevelScreen", "ListLevelScreen");
  SoundManager::Play("Button");
}

void GameUIManager::HideListLevel(const EventParam&) {
  HidePanel(UIListLevel_.Get());
  GameServices::Ads().HideMREC();
  SoundManager::Play("Button");
}

void GameUIManager::ShowSetting(const EventParam&) {
  ShowPanel(UISetting.Get(), "Setting");
  GameServices::Ads().ShowMREC("SettingScreen", "SettingScreen");
  SoundManager::Play("Button");
}

void GameUIManager::HideSetting(const EventParam&) {
  HidePanel(UISetting.Get());
  GameServices::Ads().HideMREC();
  SoundManager::Play("Button");
}

// The ten languages need the whole height: the settings' MREC, which takes
// every touch, steps aside while they are up and comes back with the settings.
void GameUIManager::ShowLanguage(const EventParam&) {
  ShowPanel(UIPopupLanguage.Get(), "Language");
  GameServices::Ads().HideMREC();
  SoundManager::Play("Button");
}

void GameUIManager::HideLanguage(const EventParam&) {
  HidePanel(UIPopupLanguage.Get());
  if (UICore* settings = UISetting.Get(); settings && settings->gameObject().activeInHierarchy())
    GameServices::Ads().ShowMREC("SettingScreen", "SettingScreen");
  SoundManager::Play("Button");
}

// Home comes and goes without the button sound, as its events are also posted without a tap: by
// the timer in DataLoaded and by InitLevel.
void GameUIManager::ShowHome(const EventParam&) { ShowPanel(UIHome_.Get(), "Home"); }

void GameUIManager::HideHome(const EventParam&) { HidePanel(UIHome_.Get()); }

void GameUIManager::InitLevel(const EventParam&) {
  // Stays set for good and is read by the delayed call in DataLoaded, which then leaves home
  // closed.
  levelStarted_ = true;
  const GameConfig config = Config();
  // The exact stage: a catalogue shorter than the check's index never checks.
  std::shared_ptr<StageData> gate;
  if (DataManager::HasInstance() && DataManager::Instance()->stagesAsset)
    gate = DataManager::Instance()->stagesAsset->GetCurrent(config.levelStartCheck);
  if (gate && gate->isUnlocked) {
    // Tested before the decrement, so a levelCountdown of 3 counts 3, 2, 1 and checks on the third
    // level start, then begins again at 3. Starts before the gate stage is unlocked do not count.
    // A start value of 0 moves away from 1 and brings no check.
    const bool due = countdownCheckInternet == 1;
    --countdownCheckInternet;
    if (due) {
      // Being online posts nothing here; the false goes to InternetConnectionHandler, which opens
      // the popup.
      if (!Util::InternetConnection()) EventDispatcher::Instance()->PostEvent(EventID::InternetConnection, false);
      countdownCheckInternet = config.levelCountdown;
    }
  }
  // Sent as an event, so other listeners hear of it too; the HideHome handler here does the
  // closing.
  EventDispatcher::Instance()->PostEvent(EventID::HideHome);
}

void GameUIManager::InternetConnectionHandler(const EventParam& param) {
  // The pointer form of any_cast gives null for an empty or differently typed payload instead of
  // throwing.
  const bool* online = std::any_cast<bool>(&param);
  if (!online) {
    log::Error("[GameUIManager] InternetConnection without a bool; ignored");
    return;
  }
  if (!*online) {
    // Remembered, so that coming back to the app looks again.
    internetConnection = false;
    if (UIAnimation* p = UIPopupInternet.Get()) p->Show(false);
    return;
  }
  if (UIAnimation* p = UIPopupInternet.Get(); p && p->gameObject().activeSelf()) p->Hide();
  IGameAds& ads = GameServices::Ads();
  // Loading waits for the adverts to be initialised, so this call asks for Init alone. Once
  // initialised, just the kinds that are not ready are loaded.
  if (!ads.IsInitialized()) {
    ads.Init();
    return;
  }
  if (!ads.InterstitialIsReady()) ads.InterLoad();
  if (!ads.RewardIsReady()) ads.RewardLoad();
}

// Looks again on gaining and on losing focus alike, but only after a failed check has cleared
// internetConnection. The flag is set before the event goes out, so later focus changes stay quiet
// until the next failure.
void GameUIManager::OnApplicationFocus(bool) {
  if (internetConnection) return;
  internetConnection = Util::InternetConnection();
  if (internetConnection) EventDispatcher::Instance()->PostEvent(EventID::InternetConnection, true);
  else GameServices::LogEvent("no_internet");
}

void GameUIManager::WinLevel(const EventParam&) {
  const GameConfig config = Config();
  auto stage = DataManager::HasInstance() ? DataManager::Instance()->CurrentStage() : nullptr;
  // A stored rate of 1 rules the offer out. Otherwise it comes at one level exactly: with
  // showRateLevel 3, when the current stage's level is 4.
  if (Preferences::Get().GetInt(kRate, 0) == 1 || !stage || stage->level != config.showRateLevel + 1 ||
      !config.isShowRate)
    return;
  // The delayed call holds the panel's Ref, not the manager, and ShowPanel copes if the panel has
  // gone by then.
  Ref<UICore> rate = UIPopupRate;
  Tweens::DelayedCall(0.1f,
                      [rate] {
                        ShowPanel(rate.Get(), "Rate");
                        GameServices::Ads().ShowMREC("Rate Us", "Rate Us");
                      },
                      true)
      .SetTarget(*this);
}

}  // namespace mk

namespace mk {

namespace {
// Returns nothing, so HandleBack can note the outcome and leave in one return statement.
void NoteBack(const char* action, const char* panel = nullptr) {
  if (!Trace::On()) return;
  Trace::Line line("back");
  line.Str("action", action);
  if (panel) line.Str("panel", panel);
}

// An active object is not enough: its animation must have settled in IsShow. A core without an
// animation counts as not shown.
bool Shown(UIAnimation* a) { return a && a->gameObject().activeInHierarchy() && a->Status() == UIAnimStatus::IsShow; }
bool Shown(UICore* p) { return p && Shown(p->anim()); }
// Pressed as the player would: a hidden or disabled button does nothing.
bool PressIfThere(Button* b) {
  if (!b || !b->gameObject().activeInHierarchy() || !b->IsInteractable()) return false;
  b->Press();
  return true;
}
}  // namespace

// The splash is not in this list. A new animated popup has to be added here and in HandleBack, or
// back would act while it moves and would pass over it once it is open.
bool GameUIManager::AnyPanelMoving() {
  UICore* cores[] = {UIHome_.Get(), UIListLevel_.Get(), UISetting.Get(), UIPopupLanguage.Get(), UIPopupRate.Get()};
  for (UICore* c : cores)
    if (c && c->anim() && c->anim()->IsAnimation()) return true;
  if (UIAnimation* a = UIPopupInternet.Get(); a && a->IsAnimation()) return true;
  return false;
}

// The waiting press is a flag, not a count, so three presses during one slide lead to a single
// HandleBack, which Update calls when the panels are at rest.
void GameUIManager::OnBackKey() {
  // One press waits for the panel that moves; more presses meanwhile add nothing.
  if (AnyPanelMoving()) {
    if (!backPending_) NoteBack("wait");
    backPending_ = true;
    return;
  }
  HandleBack();
}

// Stops at the first screen that matches, so one press deals with one layer and does not reach
// what lies under it.
void GameUIManager::HandleBack() {
  // The loading splash and a full-screen advert (the game's time stands
  // still under one) keep the screen; the advert closes by its own button.
  if (UISplash* splash = UISplash_.Get(); splash && splash->gameObject().activeInHierarchy()) return NoteBack("none", "UISplash");
  if (Time::timeScale() == 0) return NoteBack("none", "advert");

  // Topmost first: each popup can open over the ones after it.
  if (UIAnimation* internet = UIPopupInternet.Get(); Shown(internet)) {
    // Its only way out is a connection: back checks again, as Retry does.
    if (auto* popup = internet->gameObject().GetComponent<mk::UIPopupInternet>()) popup->CheckInternet();
    return NoteBack("retry", "UIPopupInternet");
  }
  if (Shown(UIPopupRate.Get())) {
    // No rating: closed as it came, with its medium rectangle.
    auto* rate = static_cast<mk::UIPopupRate*>(UIPopupRate.Get());
    // While pending() is true the popup stays up, yet the press still ends here and reaches
    // nothing beneath.
    if (!rate->pending()) {
      rate->Hide();
      GameServices::Ads().HideMREC();
      SoundManager::Play("Button");
    }
    return NoteBack("close", "UIPopupRate");
  }
  if (Shown(UIPopupLanguage.Get())) {
    auto* language = static_cast<mk::UIPopupLanguage*>(UIPopupLanguage.Get());
    // The button comes first so that its own listeners run. If it is missing, hidden or disabled,
    // the hide event closes the panel in its place.
    if (!PressIfThere(language->btnBack.Get())) EventDispatcher::Instance()->PostEvent(EventID::HideLanguage);
    return NoteBack("close", "UIPopupLanguage");
  }
  if (Shown(UISetting.Get())) {
    auto* setting = static_cast<mk::UISetting*>(UISetting.Get());
    if (!PressIfThere(setting->btnBack.Get())) EventDispatcher::Instance()->PostEvent(EventID::HideSetting);
    return NoteBack("close", "UISetting");
  }
  if (mk::UIListLevel* list = UIListLevel_.Get(); Shown(list)) {
    // Without its back button (the last stage is current) the grid stays, as it would for a tap.
    if (PressIfThere(list->btnBack.Get())) return NoteBack("close", "UIListLevel");
    return NoteBack("none", "UIListLevel");
  }
  // Home takes the press even though nothing happens, because falling through could press the
  // HUD's home button behind it. The state test lets a home that has been hidden pass.
  if (UIHome* home = UIHome_.Get(); home && home->gameObject().activeInHierarchy() && home->state() != UIAnimStatus::IsHide)
    return NoteBack("none", "UIHome");
  // The manager keeps no reference to the HUD, so it is looked up at the time of the press.
  if (UIIngame* hud = gameObject().scene().FindObjectOfType<UIIngame>(); hud && hud->gameObject().activeInHierarchy()) {
    // The special step's question waits for its answer.
    if (GameObject* ask = hud->popupAsk.Get(); ask && ask->activeInHierarchy()) return NoteBack("none", "popupAsk");
    if (PressIfThere(hud->btnHome.Get())) return NoteBack("home", "UIIngame");
    return NoteBack("none", "UIIngame");
  }
  NoteBack("none");
}

}  // namespace mk
