#pragma once
// The AppLovin MAX adapter: initialises the SDK, sets up interstitial,
// rewarded, banner and MREC adverts 3 to 7 s after it, maps the SDK's events
// onto AdsBase and reports ad revenue. Set-up and subscriptions happen once
// per run, however often they are asked for. Main thread.
#include <string>

#include "ads/AdsBase.h"
#include "platform/AdServices.h"

namespace mk {

class MaxHelper : public AdsBase<MaxHelper> {
 public:
  bool bannerIsLoaded = false;

  void Init(bool isDebug);
  void ShowInterstitial(AdCallback callback, const std::string& placement, const std::string& item, float waitAvaibale);
  void ShowRewarded(AdCallback callback, const std::string& placement, const std::string& item, float waitAvaibale);
  void ShowInterstitialDoNotWait(AdCallback callback, const std::string& placement, const std::string& item);
  void ShowRewardedDoNotWait(AdCallback callback, const std::string& placement, const std::string& item);
  void ShowMREC(AdCallback callback, const std::string& placement, const std::string& item);
  void HideMREC();
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo& info);

  void RewardInit() override;
  void RewardLoad() override;
  void RewardOnReady() override;
  void InterInit() override;
  void InterLoad() override;
  void InterOnReady() override;
  void InitBanner() override;
  void LoadBanner() override;
  void InitMREC() override;

  static void Describe(Fields<MaxHelper>& f);

 protected:
  void Awake() override;
  const char* Network() const override { return "MAX"; }

 private:
  void OnSdkInitialized(bool isDebug);
  bool initStarted_ = false;
  bool interSubscribed_ = false, rewardSubscribed_ = false, bannerSubscribed_ = false, mrecCreated_ = false;
  bool mrecShown_ = false;  // so a hide without a show (every level start) traces nothing
};

}  // namespace mk
