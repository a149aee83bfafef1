#pragma once
// The one component that opens and closes the screens and popups: screens
// and the HUD post show and hide events, and this turns them into Show or
// Hide on the right panel with the button sound and the medium-rectangle
// advert that goes with some screens (each a "panel" line of the trace). It
// also runs the loading splash at start-up and between levels (with the
// app-open advert over it), the connectivity countdown with the
// no-internet popup, the first-open flag and the rate offer after a win.
#include <cstdint>
#include <vector>

#include "core/EventDispatcher.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/content/Fields.h"

namespace mk {

class UIAnimation;
class UICore;
class UIHome;
class UIListLevel;
class UISplash;

class GameUIManager : public Component {
 public:
  Ref<UIListLevel> UIListLevel_;  // authored as "UIListLevel"
  Ref<UICore> UISetting;
  Ref<UICore> UIPopupRate;
  Ref<UIAnimation> UIPopupInternet;
  Ref<UICore> UIPopupLanguage;
  Ref<UISplash> UISplash_;  // authored as "UISplash"
  Ref<UIHome> UIHome_;      // authored as "UIHome"

  int32_t countdownCheckInternet = 0;
  bool firstSplash = true;
  bool internetConnection = true;
  static inline bool isFirstOpen = false;
  bool isSplashLoading = false;
  float minPercent = 0, maxPercent = 1;
  float time = 0;
  float totalLoadTime = 0;
  bool aoaIsShowing = false;

  void HideSplash(bool force);

  static void Describe(Fields<GameUIManager>& f);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void OnApplicationFocus(bool focus) override;
  // The back key closes the topmost popup or panel as its own button would;
  // on a level with nothing open it is the HUD's home button; on home it
  // does nothing. A press while a panel moves waits for it to stop.
  void OnBackKey() override;

 private:
  // Panels the scene left empty, by type (the popups come from prefabs).
  void FindPanels();
  void DataLoaded();
  Routine AppOpenOverSplash(float timeStart);
  void On(EventID id, void (GameUIManager::*handler)(const EventParam&));
  void ShowListLevel(const EventParam&);
  void HideListLevel(const EventParam&);
  void ShowSetting(const EventParam&);
  void HideSetting(const EventParam&);
  void ShowLanguage(const EventParam&);
  void HideLanguage(const EventParam&);
  void ShowHome(const EventParam&);
  void HideHome(const EventParam&);
  void InitLevel(const EventParam&);
  void InternetConnectionHandler(const EventParam&);
  void WinLevel(const EventParam&);
  void ShowSplash(const EventParam&);
  void HideSplashHandler(const EventParam&);

  bool AnyPanelMoving();
  void HandleBack();

  std::vector<EventConnection> connections_;
  bool backPending_ = false;
  int dataLoadedHandle_ = 0;
  bool levelStarted_ = false;  // a level was started before home came up
};

}  // namespace mk
