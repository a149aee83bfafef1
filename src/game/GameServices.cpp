#include "game/GameServices.h"

#include "engine/Trace.h"
#include "platform/AnalyticsService.h"
#include "services/AnalyticsEvents.h"
#include "services/AppsflyerHelper.h"
#include "services/FirebaseManager.h"

namespace mk {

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
  bool FullScreenPending() override { return false; }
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
  // A record is sent under its event name, and like every record only once
  // Firebase is ready, leaving out "NONE"; a plain event goes out at once.
  if (const char* event = AnalyticsEventName(name)) {
    std::vector<AnalyticsParam> p;
    for (const auto& [k, v] : params)
      if (v != "NONE") p.push_back({k, v});
    FirebaseManager::LogEvent(event, p);
    return;
  }
  if (params.empty()) {
    FirebaseManager::LogEvent(name);
    return;
  }
  std::vector<AnalyticsParam> p;
  for (const auto& [k, v] : params) p.push_back({k, v});
  FirebaseManager::LogEvent(name, p);
}

void LogAttribution(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values) {
  for (int i = 0; i < AppsflyerHelper::kEventCount; ++i) {
    const auto id = static_cast<AppsflyerHelper::eventId>(i);
    if (name != AppsflyerHelper::Name(id)) continue;
    // Counted like every attribution event: the count form, or one parameter.
    if (values.empty()) AppsflyerHelper::Log(id);
    else AppsflyerHelper::Log(id, values[0].first, values[0].second);
    return;
  }
  Platform::Attribution().SendEvent(name, values);
}

}  // namespace GameServices

}  // namespace mk
