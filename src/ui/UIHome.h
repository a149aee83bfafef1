#pragma once
// The home screen: play, the level list, the settings and the background
// the remote configuration picks.
#include <vector>

#include "core/EventDispatcher.h"
#include "engine/Object.h"
#include "ui/panels/UICore.h"

namespace mk {

class Button;

class UIHome : public UICore {
 public:
  Ref<Button> btnPlay;
  Ref<Button> btnListLevel;
  Ref<Button> btnSetting;
  std::vector<Ref<GameObject>> listBg;  // exactly the one at GameConfig.backgroundImage is shown

  static void Describe(Fields<UIHome>& f);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void LoadFirebaseDoneHandler(const EventParam&);
  void ApplyRemoteConfig();
  EventConnection fetched_;   // kept for the whole life: a fetch may finish while home is hidden
  bool remoteConfigDone_ = false;
  bool applied_ = false;
};

}  // namespace mk
