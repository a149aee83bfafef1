#pragma once
// The adverts that come from AdMob directly: the app-open advert (over the
// splash at start-up and when the player comes back to the app) and the
// backfill interstitial the HUD shows when the mediation network has none.
// SDK events are handed to the main thread before they touch anything.
#include <chrono>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/content/Fields.h"

namespace mk {

class GoogleMobileAdsManager : public Component {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  // Authored.
  std::string AOA_UNIT_ID_ANDROID, BACKFILL_UNIT_ID_ANDROID, AOA_UNIT_ID_IOS, BACKFILL_UNIT_ID_IOS;

  std::string AOA_UNIT_ID, BACKFILL_UNIT_ID;
  static GoogleMobileAdsManager* instance();
  int aoaAd = 0;  // the loaded app-open advert; 0 for none
  bool isShowingAd = false;
  std::string adsPosition = "open_app";
  TimePoint startLoad{}, pauseTime{};
  bool skipOnAppPause = true;
  std::function<void()> callbackShowAds;
  int interstitialAd = 0;  // the current backfill; 0 for none
  int interstitialRetryAttempt = 0;
  static inline std::function<void()> actionFullAds;
  // The failed callback of the backfill on screen: a backfill that fails to
  // show is a failure, never reported as displayed.
  static inline std::function<void()> actionFullAdsFailed;

  void ShowAOAIfAvailable(std::function<void()> callback);
  bool IsAOAAdAvailable() const { return aoaAd != 0; }
  void LoadAOA(std::function<void()> callback);
  void CheckThenShowAOA();
  void RequestAndLoadInterstitialAd();
  bool InterstitialIsReady() const;
  void ShowInterstitialAd(std::function<void()> done, std::function<void()> failed);
  // Seconds until the next backfill load after `attempt` failures in a row: 2, 4, … 64.
  static float RetryDelay(int attempt);

  static void Describe(Fields<GoogleMobileAdsManager>& f);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  void After(float seconds, std::function<void()> fn);
  Routine Later(float seconds, std::function<void()> fn);
  bool loadingAOA_ = false;
  bool showingAOA_ = false;      // asked to show, not over yet
  bool backfillOnScreen_ = false;
  static inline Ref<GoogleMobileAdsManager> instance_;
};

}  // namespace mk
