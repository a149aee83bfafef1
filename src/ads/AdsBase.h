#pragma once
// The common part of the mediation adapters (MaxHelper, IronHelper): unit
// identifiers, readiness flags, the current request of each full-screen kind
// with its callback, load retries, and pausing the game while a full-screen
// advert is on screen. T is the adapter's own class, so each adapter has its
// own statics. Main thread: SDK events reach these handlers through the
// main-thread queue.
//
// A request owns its callback until it ends (answered, or its advert
// closed); later events never reach it. Only the advert on screen pauses and
// un-pauses the game, and a load failure answers only a request that is
// waiting for that load.
#include <string>

#include "ads/AdTypes.h"
#include "ads/AdsManager.h"
#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Routine.h"
#include "engine/Time.h"
#include "platform/ServiceTrace.h"
#include "services/AnalyticsEvents.h"
#include "services/FirebaseManager.h"

namespace mk {

template <class T>
class AdsBase : public Component {
 public:
  static inline AdsBase<T>* Instance = nullptr;  // read through instance(): null once destroyed
  static T* instance() { return instanceRef_.Get(); }
  static inline std::string TAG = "[ADS] ";
  static inline std::string AppKeyId = "UnSupport", InterUnitId = "UnSupport", RewardUnitId = "UnSupport",
                            BannerUnitId = "UnSupport", MrecUnitId = "UnSupport";
  static inline bool InterIsReady = false, RewardIsReady = false;
  static inline int InterCountTry = 0, RewardCountTry = 0, BannerCountTry = 0;

  // Authored.
  std::string sdkKey;
  std::string appIdANDROID, interIdANDROID, rewardIdANDROID, bannerIdANDROID, mrecIdANDROID;
  std::string appIdIPHONE, interIdIPHONE, rewardIdIPHONE, bannerIdIPHONE, mrecIdIPHONE;
  int interCountMax = 3, rewardCountMax = 3, bannerCountMax = 3;

  // Per request.
  std::string interPlacemenetName = "Default", interItemId = "Default";
  AdCallback onInterShowSuccess;
  std::string rewardPlacementName = "Default", rewardItemId = "Default";
  AdCallback onRewardShowSuccess;
  AdEvent rewardEvent = AdEvent::NotAvailable;
  std::string mrecPlacemenetName = "Default", mrecItemId = "Default";
  AdCallback onMRECShowSuccess;
  bool isInit = false;

  // A full-screen request is waiting for its advert or its advert is on
  // screen; the facade refuses another meanwhile.
  bool FullScreenBusy() const { return interWaiting_ || rewardWaiting_ || interOnScreen_ || rewardOnScreen_; }
  bool InterOnScreen() const { return interOnScreen_; }
  bool RewardOnScreen() const { return rewardOnScreen_; }

  virtual void RewardInit() = 0;
  virtual void RewardLoad() = 0;
  virtual void RewardOnReady() = 0;
  virtual void InterInit() = 0;
  virtual void InterLoad() = 0;
  virtual void InterOnReady() = 0;
  virtual void InitBanner() = 0;
  virtual void LoadBanner() = 0;
  virtual void InitMREC() = 0;

  void PauseApp(bool pause) { Time::SetTimeScale(pause ? 0.f : 1.f); }

  // Interstitial flow.
  void InterShow(AdCallback callback, const std::string& placement, const std::string& item) {
    onInterShowSuccess = std::move(callback);
    interPlacemenetName = placement;
    interItemId = item;
    interWaiting_ = false;
    interOnScreen_ = true;
    AdsManager::SetStatus(AdType::Interstitial, AdEvent::Show, placement, item);
    ServiceTrace::Ad("interstitial", "show", placement, Network());
    PauseApp(true);
  }
  virtual void InterOnShowSuscess() {
    AdsManager::SetStatus(AdType::Interstitial, AdEvent::Success, interPlacemenetName, interItemId);
    ServiceTrace::Ad("interstitial", "shown", interPlacemenetName, Network());
    Answer(onInterShowSuccess, AdEvent::Success);
  }
  virtual void InterOnClose() {
    AdsManager::SetStatus(AdType::Interstitial, AdEvent::Close, interPlacemenetName, interItemId);
    const bool wasOnScreen = interOnScreen_;
    if (wasOnScreen) ServiceTrace::Ad("interstitial", "closed", interPlacemenetName, Network());
    interOnScreen_ = false;
    onInterShowSuccess = {};  // the request is over
    InterLoad();
    if (wasOnScreen) PauseApp(false);
  }
  virtual void InterOnClick() {
    FirebaseManager::LogEvent(FEATURE_AD_INTER_CLICK{});
    AdsManager::SetStatus(AdType::Interstitial, AdEvent::Click, interPlacemenetName, interItemId);
  }
  virtual void InterOnLoadFailed(const std::string& obj) {
    AdsManager::SetStatus(AdType::Interstitial, AdEvent::Fail, interPlacemenetName, interItemId);
    InterIsReady = false;
    if (interOnScreen_) {
      interOnScreen_ = false;
      PauseApp(false);
      Answer(onInterShowSuccess, AdEvent::Fail);
    } else if (interWaiting_) {
      interWaiting_ = false;
      Answer(onInterShowSuccess, AdEvent::Fail);
    }
    if (InterCountTry < interCountMax) {
      if (!obj.empty())
        log::Error(TAG + "InterOnLoadFailed " + obj + " re-trying in 3 seconds " + std::to_string(InterCountTry) + "/" +
                   std::to_string(interCountMax));
      ++InterCountTry;
      After(3, [this] { InterLoad(); });
    }
  }
  virtual void InterOnShowFailed(const std::string&) {
    AdsManager::SetStatus(AdType::Interstitial, AdEvent::Fail, interPlacemenetName, interItemId);
    InterIsReady = false;
    if (interOnScreen_) {
      interOnScreen_ = false;
      PauseApp(false);
    }
    interWaiting_ = false;
    Answer(onInterShowSuccess, AdEvent::Fail);
    InterLoad();
  }

  // Rewarded flow.
  void RewardShow(AdCallback callback, const std::string& placement, const std::string& item) {
    rewardEvent = AdEvent::Show;
    InterCountTry = 0;
    onRewardShowSuccess = std::move(callback);
    rewardPlacementName = placement;
    rewardItemId = item;
    rewardWaiting_ = false;
    rewardOnScreen_ = true;
    AdsManager::SetStatus(AdType::VideoReward, AdEvent::Show, placement, item);
    ServiceTrace::Ad("rewarded", "show", placement, Network());
    PauseApp(true);
  }
  virtual void RewardOnShowSuscess(const std::string& obj) {
    if (!obj.empty()) log::Info("ADS RewardOnShowSuscess: " + obj);
    rewardEvent = AdEvent::Success;
    AdsManager::SetStatus(AdType::VideoReward, AdEvent::Success, rewardPlacementName, rewardItemId);
    ServiceTrace::Ad("rewarded", "reward", rewardPlacementName, Network());
    // Already on the main thread: every SDK event is handed over before it gets here.
    log::Info(std::string("ADS RewardOnShowSuscess: ") + (onRewardShowSuccess ? "callback" : "no callback"));
    Answer(onRewardShowSuccess, AdEvent::Success);
  }
  virtual void RewardOnClose() {
    const bool wasOnScreen = rewardOnScreen_;
    if (wasOnScreen) ServiceTrace::Ad("rewarded", "closed", rewardPlacementName, Network());
    rewardOnScreen_ = false;
    onRewardShowSuccess = {};  // closed before the reward: no answer, and none later
    if (wasOnScreen) PauseApp(false);
    rewardEvent = AdEvent::Load;
    RewardLoad();
  }
  virtual void RewardOnClick() {
    FirebaseManager::LogEvent(FEATURE_ADS_REWARD_CLICK{rewardPlacementName});
    AdsManager::SetStatus(AdType::VideoReward, AdEvent::Click, rewardPlacementName, rewardItemId);
  }
  virtual void RewardOnLoadFailed(const std::string& error, const std::string& obj) {
    AdsManager::SetStatus(AdType::VideoReward, AdEvent::Fail, rewardPlacementName, rewardItemId);
    RewardIsReady = false;
    if (rewardOnScreen_) {
      rewardOnScreen_ = false;
      PauseApp(false);
      Answer(onRewardShowSuccess, AdEvent::Fail);
    } else if (rewardWaiting_) {
      rewardWaiting_ = false;
      Answer(onRewardShowSuccess, AdEvent::Fail);
    }
    if (RewardCountTry < rewardCountMax) {
      if (!obj.empty())
        log::Error(TAG + "RewardOnLoadFailed " + error + " rewardIsReady: " + (RewardIsReady ? "True" : "False") + " " +
                   obj + " re-trying in 3 seconds count " + std::to_string(RewardCountTry) + "/" +
                   std::to_string(rewardCountMax));
      ++RewardCountTry;
      After(3, [this] { RewardLoad(); });
    }
  }
  virtual void RewardOnShowFailed(const std::string&, const std::string&) {
    AdsManager::SetStatus(AdType::VideoReward, AdEvent::Fail, rewardPlacementName, rewardItemId);
    RewardIsReady = false;
    if (rewardOnScreen_) {
      rewardOnScreen_ = false;
      PauseApp(false);
    }
    rewardWaiting_ = false;
    Answer(onRewardShowSuccess, AdEvent::Fail);
  }

  // MREC.
  void MRECShow(AdCallback callback, const std::string& placement, const std::string& item) {
    onMRECShowSuccess = std::move(callback);
    mrecPlacemenetName = placement;
    mrecItemId = item;
    AdsManager::SetStatus(AdType::MREC, AdEvent::Show, placement, item);
  }
  virtual void MRECOnClick() {
    FirebaseManager::LogEvent(FEATURE_AD_MREC_CLICK{});
    AdsManager::SetStatus(AdType::MREC, AdEvent::Click, mrecPlacemenetName, mrecItemId);
  }

 protected:
  // Creation.
  void Awake() override {
    AppKeyId = appIdANDROID;
    InterUnitId = interIdANDROID;
    RewardUnitId = rewardIdANDROID;
    BannerUnitId = bannerIdANDROID;
    MrecUnitId = mrecIdANDROID;
    Instance = this;
    instanceRef_ = Ref<T>(static_cast<T*>(this));
  }
  void OnDestroy() override {
    if (instanceRef_.Get() == static_cast<T*>(this)) {
      instanceRef_.Reset();
      Instance = nullptr;
      InterIsReady = RewardIsReady = false;
      InterCountTry = RewardCountTry = BannerCountTry = 0;
    }
  }

  // The adapter's name in the trace.
  virtual const char* Network() const = 0;

  // Runs `fn` after `seconds` of game time (frozen while an advert pauses the game).
  void After(float seconds, std::function<void()> fn) { StartRoutine(Later(seconds, std::move(fn))); }
  // Answers once and forgets the callback: a request ends with its answer.
  static void Answer(AdCallback& callback, AdEvent event) {
    AdCallback cb = std::move(callback);
    callback = {};
    if (cb) cb(event);
  }
  // The wait of a show request: up to `wait` seconds of game time in steps of
  // 0.25 s while `ready` is false, then `then`. A load failure meanwhile
  // ends the request (`waiting` cleared) and `then` does not run.
  // Routines are plain members: clang 14's function sanitizer cannot build
  // coroutines that are free or static functions.
  Routine WaitThen(float wait, bool& waiting, std::function<bool()> ready, std::function<void()> then) {
    float remaining = wait;
    while (waiting && !ready() && remaining > 0) {
      remaining -= 0.25f;
      co_await WaitForSeconds(0.25);
    }
    if (waiting && then) then();
  }
  Routine Later(float seconds, std::function<void()> fn) {
    co_await WaitForSeconds(seconds);
    if (fn) fn();
  }

  bool interWaiting_ = false, rewardWaiting_ = false;
  bool interOnScreen_ = false, rewardOnScreen_ = false;

 private:
  static inline Ref<T> instanceRef_;
};

}  // namespace mk
