#pragma once
// The ironSource adapter slot: it loads nothing, so its ready flags stay
// false and every show request answers Fail after waiting its full time.
#include <string>

#include "ads/AdsBase.h"

namespace mk {

class IronHelper : public AdsBase<IronHelper> {
 public:
  bool bannerIsLoaded = false;

  void Init(bool isDebug);
  void ShowInterstitial(AdCallback callback, const std::string& placement, const std::string& item, float waitAvaibale);
  void ShowRewarded(AdCallback callback, const std::string& placement, const std::string& item, float waitAvaibale);
  void ShowInterstitialDoNotWait(AdCallback callback, const std::string& placement, const std::string& item);
  void ShowRewardedDoNotWait(AdCallback callback, const std::string& placement, const std::string& item);
  void OnBannerAdLoadedEvent() {}

  void RewardInit() override {}
  void RewardLoad() override {}
  void RewardOnReady() override {}
  void InterInit() override {}
  void InterLoad() override {}
  void InterOnReady() override {}
  void InitBanner() override {}
  void LoadBanner() override {}
  void InitMREC() override {}

  static void Describe(Fields<IronHelper>& f);

 protected:
  const char* Network() const override { return "IRONSOURCE"; }
};

}  // namespace mk
