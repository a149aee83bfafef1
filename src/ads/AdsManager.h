#pragma once
// The one entry point through which the game asks for adverts: it chooses
// the authored mediation adapter, applies the interstitial pacing rule
// (elapsed wall-clock time since the last reset, compared in UTC so a clock
// set back or a daylight-saving change cannot stall or rush it), forwards
// show requests, records the latest advert state and sends the attribution
// events. Static operations; one component in the main scene. Main thread.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdTypes.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/content/Fields.h"

namespace mk {

class Button;

class AdsManager : public Component {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  using AdsDelegate = std::function<void(AdType, AdEvent, const std::string& placement, const std::string& item)>;

  // Authored.
  AdMobile adNetWork = AdMobile::ADMOD;
  bool initAtStart = true;
  Ref<Button> interstitialButton, videoRewarded;

  static AdsManager* instance();
  static inline TimePoint LastTimeShowAd{};
  static inline AdType currentType = AdType::Interstitial;
  static inline AdEvent currentEvent = AdEvent::Load;
  static inline std::string currentPlacement, currentItem;
  static inline bool isAdShowing = false;
  static inline bool isShowCheckAOA = false;
  // Set by the first Init of a run; Init does nothing more after that.
  static inline bool isInit = false;

  // Every recorded state; the handle removes it again.
  static int AddOnStateChanged(AdsDelegate fn);
  static void RemoveOnStateChanged(int handle);

  static void ShowInterstitial(AdCallback callback, const std::string& placementName, const std::string& itemId);
  static void ShowVideoReward(AdCallback callback, const std::string& placementName, const std::string& itemId);
  static void ShowMREC(AdCallback callback, const std::string& placementName, const std::string& itemId);
  static void HideMREC();
  static bool IsTimeToShowAds();
  static bool InterstitialIsReady();
  static bool VideoRewaredIsReady();
  static void Init();
  static void InterLoad();
  static void RewardLoad();
  static void SetStatus(AdType type, AdEvent event, const std::string& placement, const std::string& item);
  static AdMobile AdNetwork();
  // A full-screen mediation advert is requested and not over yet (waiting for
  // its advert, or on screen): a second request gets NotAvailable.
  static bool FullScreenPending();

  void TestInterstitial();
  void TestVideoReward();

  static void Describe(Fields<AdsManager>& f);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static void OnDataLoaded();
  Routine InitMaxLater();
  static inline Ref<AdsManager> instance_;
  static inline std::vector<std::pair<int, AdsDelegate>> stateChanged_;
  static inline int nextHandle_ = 1;
  int dataLoadedHandle_ = 0;
};

}  // namespace mk
