// IGameAds over the advert facade: the game flow and the screens reach
// AdsManager and GoogleMobileAdsManager through it. A scene without the
// facade shows no adverts and grants rewards, as the default does, so items
// stay playable.
#include "ads/AdsManager.h"
#include "ads/GoogleMobileAdsManager.h"
#include "engine/Log.h"
#include "game/GameServices.h"
#include "platform/Clock.h"

namespace mk {

namespace {

// Keeps no state of its own. The managers are looked up on each call, so one that appears or goes
// away is noticed by the next call.
class FacadeGameAds : public IGameAds {
 public:
  bool IsInitialized() override { return AdsManager::isInit; }
  void Init() override { AdsManager::Init(); }
  // Without a facade an interstitial is never ready, while a reward below always is: callers then
  // offer the reward, and ShowVideoReward grants it.
  bool InterstitialIsReady() override { return AdsManager::instance() && AdsManager::InterstitialIsReady(); }
  bool RewardIsReady() override { return !AdsManager::instance() || AdsManager::VideoRewaredIsReady(); }
  void InterLoad() override { AdsManager::InterLoad(); }
  void RewardLoad() override { AdsManager::RewardLoad(); }
  bool IsTimeToShowAds() override { return AdsManager::IsTimeToShowAds(); }
  void ResetLastTimeShowAd() override { AdsManager::LastTimeShowAd = Platform::Clock().Now(); }
  void ShowInterstitial(Result done, const std::string& placement, const std::string& item) override {
    if (!AdsManager::instance()) {
      // Answered even though nothing is shown, so a flow that waits for the result can go on. The
      // callback may be empty, hence the test.
      if (done) done(AdEvent::NotTimeToShow);
      return;
    }
    AdsManager::ShowInterstitial(std::move(done), placement, item);
  }
  void ShowVideoReward(Result done, const std::string& placement, const std::string& item) override {
    if (!AdsManager::instance()) {
      log::Info("[AdsManager] no advert facade in this scene; the reward of " + placement + " is granted");
      // Runs before this method returns, so callers must be ready for the result during the call
      // itself.
      if (done) done(AdEvent::Success);
      return;
    }
    AdsManager::ShowVideoReward(std::move(done), placement, item);
  }
  void ShowMREC(const std::string& placement, const std::string& item) override {
    // The empty first argument means that no result is reported back to the caller.
    if (AdsManager::instance()) AdsManager::ShowMREC({}, placement, item);
  }
  void HideMREC() override { AdsManager::HideMREC(); }
  void SetAdShowing(bool showing) override { AdsManager::isAdShowing = showing; }
  bool FullScreenPending() override { return AdsManager::FullScreenPending(); }
  bool BackfillIsReady() override {
    auto* admob = GoogleMobileAdsManager::instance();
    return admob && admob->InterstitialIsReady();
  }
  void LoadBackfill() override {
    if (auto* admob = GoogleMobileAdsManager::instance()) admob->RequestAndLoadInterstitialAd();
  }
  void ShowBackfill(std::function<void()> done, std::function<void()> failed) override {
    auto* admob = GoogleMobileAdsManager::instance();
    if (!admob) {
      // A missing manager counts as a failed show: `failed` runs at once and `done` does not.
      if (failed) failed();
      return;
    }
    admob->ShowInterstitialAd(std::move(done), std::move(failed));
  }
  bool AppOpenAvailable() override {
    auto* admob = GoogleMobileAdsManager::instance();
    return admob && admob->IsAOAAdAvailable();
  }
  void ShowAppOpen(const std::string& position, std::function<void()> closed) override {
    auto* admob = GoogleMobileAdsManager::instance();
    if (!admob) {
      // With no manager there is nothing to close, so the caller is told at once and does not
      // wait.
      if (closed) closed();
      return;
    }
    // Set before the show call, so the position is already in place while that call runs.
    admob->adsPosition = position;
    admob->ShowAOAIfAvailable(std::move(closed));
  }
};

}  // namespace

// The adapter class is local to this file, so other code gets it only through this call, which
// passes ownership to SetAds.
void GameServices::InstallAdsFacade() { SetAds(std::make_unique<FacadeGameAds>()); }

}  // namespace mk
