#pragma once
// What the game flow and the screens ask of the advert facade and the
// analytics layer. The real facade (pacing, mediation, app-open adverts)
// installs itself here at start-up (InstallAdsFacade); without it the
// default shows no adverts: a rewarded advert is granted at once so every
// item stays playable, interstitials and MRECs are "not time to show". Tests install
// FakeGameAds, which records every call and answers as told. Main thread.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdTypes.h"

namespace mk {


class IGameAds {
 public:
  using Result = std::function<void(AdEvent)>;
  virtual ~IGameAds() = default;
  virtual bool IsInitialized() = 0;
  virtual void Init() = 0;
  virtual bool InterstitialIsReady() = 0;
  virtual bool RewardIsReady() = 0;
  virtual void InterLoad() = 0;
  virtual void RewardLoad() = 0;
  // The pacing interval since the last shown advert has passed.
  virtual bool IsTimeToShowAds() = 0;
  // Restarts the pacing interval (every level start).
  virtual void ResetLastTimeShowAd() = 0;
  virtual void ShowInterstitial(Result done, const std::string& placement, const std::string& item) = 0;
  virtual void ShowVideoReward(Result done, const std::string& placement, const std::string& item) = 0;
  virtual void ShowMREC(const std::string& placement, const std::string& item) = 0;
  virtual void HideMREC() = 0;
  virtual void SetAdShowing(bool showing) = 0;
  // An interstitial or rewarded request is waiting for its advert or has it on
  // screen; a request that ends without an answer (closed before the reward)
  // is pending no more.
  virtual bool FullScreenPending() = 0;
  // The backfill interstitial (Google Mobile Ads) and the app-open advert.
  virtual bool BackfillIsReady() = 0;
  virtual void LoadBackfill() = 0;
  virtual void ShowBackfill(std::function<void()> done, std::function<void()> failed) = 0;
  virtual bool AppOpenAvailable() = 0;
  virtual void ShowAppOpen(const std::string& position, std::function<void()> closed) = 0;
};

namespace GameServices {
IGameAds& Ads();
// Null restores the default without adverts.
void SetAds(std::unique_ptr<IGameAds> ads);
// The advert facade of src/ads (AdsManager, GoogleMobileAdsManager) behind IGameAds.
void InstallAdsFacade();
// Analytics and attribution events of the game flow, through the analytics
// layer (Firebase readiness and limits) and the attribution counters.
void LogEvent(const std::string& name, const std::vector<std::pair<std::string, std::string>>& params = {});
void LogAttribution(const std::string& name, const std::vector<std::pair<std::string, std::string>>& values = {});
}  // namespace GameServices

// Test fake: every call as one line ("ShowMREC EndScreen EndScreen"), and
// requests answered with `answer` at once unless `hold` keeps them for the
// test to answer later through `pending`.
class FakeGameAds : public IGameAds {
 public:
  std::vector<std::string> calls;
  bool initialized = true, interReady = false, rewardReady = true, timeToShow = false, backfillReady = false,
       appOpen = false;
  AdEvent answer = AdEvent::Success;
  bool hold = false;
  std::vector<Result> pending;
  std::function<void()> appOpenClosed;

  bool IsInitialized() override { return initialized; }
  void Init() override { calls.push_back("Init"); }
  bool InterstitialIsReady() override { return interReady; }
  bool RewardIsReady() override { return rewardReady; }
  void InterLoad() override { calls.push_back("InterLoad"); }
  void RewardLoad() override { calls.push_back("RewardLoad"); }
  bool IsTimeToShowAds() override { return timeToShow; }
  void ResetLastTimeShowAd() override { calls.push_back("ResetLastTimeShowAd"); }
  void ShowInterstitial(Result done, const std::string& p, const std::string& item) override {
    calls.push_back("ShowInterstitial " + p + " " + item);
    Answer(std::move(done));
  }
  void ShowVideoReward(Result done, const std::string& p, const std::string& item) override {
    calls.push_back("ShowVideoReward " + p + " " + item);
    Answer(std::move(done));
  }
  void ShowMREC(const std::string& p, const std::string& item) override { calls.push_back("ShowMREC " + p + " " + item); }
  void HideMREC() override { calls.push_back("HideMREC"); }
  void SetAdShowing(bool s) override { calls.push_back(s ? "AdShowing 1" : "AdShowing 0"); }
  bool FullScreenPending() override { return open > 0; }
  // The advert of every held request closes before answering (a rewarded
  // video closed early).
  void CloseUnanswered() { open = 0; }
  bool BackfillIsReady() override { return backfillReady; }
  void LoadBackfill() override { calls.push_back("LoadBackfill"); }
  void ShowBackfill(std::function<void()> done, std::function<void()>) override {
    calls.push_back("ShowBackfill");
    if (done) done();
  }
  bool AppOpenAvailable() override { return appOpen; }
  void ShowAppOpen(const std::string& position, std::function<void()> closed) override {
    calls.push_back("ShowAppOpen " + position);
    appOpenClosed = std::move(closed);
  }
  int Count(const std::string& prefix) const {
    int n = 0;
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }

 private:
  void Answer(Result done) {
    if (!hold) {
      if (done) done(answer);
      return;
    }
    ++open;
    pending.push_back([this, done = std::move(done)](AdEvent e) {
      if (open > 0) --open;
      if (done) done(e);
    });
  }
  int open = 0;  // held requests not yet answered nor closed
};

}  // namespace mk
