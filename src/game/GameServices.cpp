#include "game/GameServices.h"

#include "engine/Trace.h"
#include "platform/AnalyticsService.h"

namespace mk {

const char* AdEventName(AdEvent e) {
  switch (e) {
    case AdEvent::Success: return "Success";
    case AdEvent::Fail: return "Fail";
    case AdEvent::Cancel: return "Cancel";
    case AdEvent::NotInternet: return "NotInternet";
    case AdEvent::NotAvailable: return "NotAvailable";
    case AdEvent::NotTimeToShow: return "NotTimeToShow";
  }
  return "Fail";
}

namespace {

// No adverts on a desktop until the facade arrives; a reward is granted so
// paid items and the special step can be played.
class DesktopGameAds : public IGameAds {
 public:
  bool IsInitialized() override { return true; }
  void Init() override {}
  bool InterstitialIsReady() override { return false; }
  bool RewardIsReady() override { return true; }
  void InterLoad() override {}
  void RewardLoad() override {}
  bool IsTimeToShowAds() override { return false; }
  void ResetLastTimeShowAd() override {}
  void ShowInterstitial(Result done, const std::string& p, const std::string&) override {
    Note("interstitial", p);
    if (done) done(AdEvent::NotTimeToShow);
  }
  void ShowVideoReward(Result done, const std::string& p, const std::string&) override {
    Note("rewarded", p);
    if (done) done(AdEvent::Success);
  }
  void ShowMREC(const std::string& p, const std::string&) override { Note("mrec", p); }
  void HideMREC() override {}
  void SetAdShowing(bool) override {}
  bool BackfillIsReady() override { return false; }
  void LoadBackfill() override {}
  void ShowBackfill(std::function<void()>, std::function<void()> failed) override {
    if (failed) failed();
  }
  bool AppOpenAvailable() override { return false; }
  void ShowAppOpen(const std::string&, std::function<void()> closed) override {
    if (closed) closed();
  }

 private:
  static void Note(const char* format, const std::string& placement) {
    if (Trace::On()) Trace::Line("ad").Str("format", format).Str("placement", placement).Str("result", "none");
  }
};

std::unique_ptr<IGameAds>& Installed() {
  static std::unique_ptr<IGameAds> ads = std::make_unique<DesktopGameAds>();
  return ads;
}

}  // namespace

namespace GameServices {

IGameAds& Ads() { return *Installed(); }

void SetAds(std::unique_ptr<IGameAds> ads) { Installed() = ads ? std::move(ads) : std::make_unique<DesktopGameAds>(); }

void LogEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& params) {
  std::vector<AnalyticsParam> p;
  for (const auto& [k, v] : params) p.push_back({k, v});
  Platform::Analytics().LogEvent(name, p);
}

void LogAttribution(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values) {
  Platform::Attribution().SendEvent(name, values);
}

}  // namespace GameServices

}  // namespace mk
