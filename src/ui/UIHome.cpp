/*
 * Turns taps on home's buttons into events and shows the background chosen by the configuration.
 * Awake starts listening for the end of the remote fetch and keeps listening while home is hidden.
 * New values are applied at once if home is on screen, otherwise by the next OnEnable;
 * remoteConfigDone_ and applied_ carry that between the two.
 */
#include "ui/UIHome.h"

#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/content/Describe.h"
#include "engine/ui/Button.h"
#include "game/GameServices.h"
#include "services/FirebaseManager.h"
#include "ui/GameUIManager.h"

namespace mk {

void UIHome::Describe(Fields<UIHome>& f) {
  f.Field("btnPlay", &UIHome::btnPlay)
      .Field("btnListLevel", &UIHome::btnListLevel)
      .Field("btnSetting", &UIHome::btnSetting)
      .Field("listBg", &UIHome::listBg);
}

void UIHome::Awake() {
  UICore::Awake();
  auto post = [this](Ref<Button>& b, EventID id) {
    if (Button* button = b.Get())
      button->onClick.AddListener(*this, [id] { EventDispatcher::Instance()->PostEvent(id); });
  };
  post(btnPlay, EventID::InitLevel);
  post(btnListLevel, EventID::ShowListLevel);
  post(btnSetting, EventID::ShowSetting);
  // A remote background index past these is brought back in range, so home never shows none.
  FirebaseManager::SetBackgroundCount(static_cast<int>(listBg.size()));
  fetched_ = EventDispatcher::Instance()->RegisterListener(
      EventID::LoadFirebaseDone, EventCallback::Of(this, &UIHome::LoadFirebaseDoneHandler), EventType::Normal);
}

void UIHome::OnEnable() {
  // The values of a fetch that finished while a level was on screen.
  if (remoteConfigDone_ && !applied_) ApplyRemoteConfig();
}

void UIHome::OnDisable() {}

// The count described this screen's list, so it is withdrawn when the list goes.
void UIHome::OnDestroy() { FirebaseManager::SetBackgroundCount(-1); }

void UIHome::LoadFirebaseDoneHandler(const EventParam&) {
  remoteConfigDone_ = true;
  // Cleared for every fetch, so a later one is applied again even if an earlier one already was.
  applied_ = false;
  if (gameObject().activeInHierarchy()) ApplyRemoteConfig();
}

void UIHome::ApplyRemoteConfig() {
  applied_ = true;
  const int32_t background =
      DataManager::HasInstance() && DataManager::Instance()->gameConfig ? DataManager::Instance()->gameConfig->backgroundImage : 0;
  // With four backgrounds and index 2, the third is switched on and the others off.
  for (size_t i = 0; i < listBg.size(); ++i)
    if (GameObject* o = listBg[i].Get()) o->SetActive(static_cast<int32_t>(i) == background);
  Button* play = btnPlay.Get();
  if (!play) return;
  // Awake's listener has to go first, or one tap would post InitLevel twice.
  play->onClick.RemoveAllListeners();
  play->onClick.AddListener(*this, [] {
    EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
    if (GameUIManager::isFirstOpen) {
      // Read at the tap, so the log names the background configured at that moment.
      const int32_t bg = DataManager::HasInstance() && DataManager::Instance()->gameConfig
                             ? DataManager::Instance()->gameConfig->backgroundImage
                             : 0;
      GameServices::LogEvent("click_playbutton", {{"background", std::to_string(bg)}});
    }
  });
}

}  // namespace mk
