/*
 * Puts one static facade in front of the advert network helpers. A full-screen request passes
 * OpenFullScreen, then its own checks, and ShowOn hands it to the helper of the network chosen in
 * adNetWork. The helpers report back through SetStatus, which records the latest event, restarts
 * the interstitial pacing and tells the subscribers. Init has to run before load requests are
 * passed on; initAtStart decides whether Start or the data-loaded event triggers it. The run flags
 * are static and are cleared when the live manager is destroyed.
 */
#include "ads/AdsManager.h"

#include <algorithm>
#include <string_view>

#include "ads/IronHelper.h"
#include "ads/MaxHelper.h"
#include "core/Util.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/content/Describe.h"
#include "engine/ui/Button.h"
#include "platform/Clock.h"
#include "platform/LocalTime.h"
#include "platform/ServiceTrace.h"
#include "services/AppsflyerHelper.h"
#include "services/FirebaseManager.h"

namespace mk {

namespace {

using Flyer = AppsflyerHelper::eventId;


// Leaves the callback in place, unlike the adapters' own Answer, so a caller must return after it
// or the request could be answered twice.
void Answer(const AdCallback& callback, AdEvent event) {
  if (callback) callback(event);
}

// What every full-screen request starts with: a live manager, its request traced, and no
// advert already on its way (a double tap, a second win while the first advert is still
// coming). Null once the callback has had its answer.
AdsManager* OpenFullScreen(std::string_view kind, std::string_view label, const AdCallback& callback,
                           const std::string& placementName) {
  AdsManager* self = AdsManager::instance();
  if (!self) {
    log::Error("[AdsManager] NULL");
    Answer(callback, AdEvent::NotAvailable);
    return nullptr;
  }
  const char* network = AdMobileName(self->adNetWork);
  ServiceTrace::Ad(kind, "request", placementName, network);
  if (AdsManager::FullScreenPending()) {
    log::Warn("[AdsManager] an advert is already on its way; " + std::string(label) + " " + placementName + " refused");
    ServiceTrace::Ad(kind, "refused", placementName, network);
    Answer(callback, AdEvent::NotAvailable);
    return nullptr;
  }
  return self;
}

// Whether the live network holds an advert of one kind; MAX starts loading one when it has none.
bool ReadyOn(AdMobile network, bool ironReady, bool maxReady, void (*load)()) {
  // The ready flags arrive by value, read before load() runs, so an advert that load() fetches can
  // only count at a later check.
  switch (network) {
    case AdMobile::ADMOD: return false;
    case AdMobile::IRONSOURCE: return ironReady;
    case AdMobile::MAX:
      if (maxReady) return true;
      load();
      return false;
  }
  return false;
}

// Hands a full-screen advert to the live network's helper; AdMob has no show path in this build.
template <typename Show>
void ShowOn(AdMobile network, const char* admobLine, Show show) {
  // The helpers share no type that declares the show methods, so `show` is a generic lambda
  // compiled once per helper. It runs at most once and before ShowOn returns, which lets callers
  // capture by reference and move their callback.
  switch (network) {
    case AdMobile::ADMOD: log::Error(admobLine); break;
    case AdMobile::IRONSOURCE:
      AdsManager::isShowCheckAOA = true;
      if (IronHelper* iron = IronHelper::instance()) show(*iron);
      else log::Error(IronHelper::TAG + "instance NULL");
      break;
    case AdMobile::MAX:
      AdsManager::isShowCheckAOA = true;
      if (MaxHelper* max = MaxHelper::instance()) show(*max);
      else log::Error(MaxHelper::TAG + "instance NULL");
      break;
  }
}



}  // namespace

AdsManager* AdsManager::instance() { return instance_.Get(); }

void AdsManager::Describe(Fields<AdsManager>& f) {
  f.Field("adNetWork", &AdsManager::adNetWork)
      .Field("initAtStart", &AdsManager::initAtStart)
      .Field("interstitialButton", &AdsManager::interstitialButton)
      .Field("videoRewarded", &AdsManager::videoRewarded);
}

// The pacing interval counts from here, so with timePlayToShowAds at 60 no interstitial passes
// during the first minute. The handler holds a Ref rather than a bare pointer and does nothing
// once this object is gone.
void AdsManager::Awake() {
  instance_ = Ref<AdsManager>(this);
  Ref<AdsManager> self(this);
  dataLoadedHandle_ = DataManager::AddOnDataLoaded([self] {
    if (self) OnDataLoaded();
  });
  LastTimeShowAd = Platform::Clock().Now();
}

void AdsManager::OnDestroy() {
  // Comes before the identity check because each manager adds its own handler in Awake, even one
  // that has since been replaced as the live instance.
  DataManager::RemoveOnDataLoaded(dataLoadedHandle_);
  if (instance_.Get() != this) return;
  instance_.Reset();
  // A new facade is a new run of the game.
  isInit = isAdShowing = isShowCheckAOA = false;
}

void AdsManager::Start() {
  if (Button* b = interstitialButton.Get()) b->onClick.AddListener(*this, [this] { TestInterstitial(); });
  if (Button* b = videoRewarded.Get()) b->onClick.AddListener(*this, [this] { TestVideoReward(); });
  if (initAtStart && Util::InternetConnection() && !isInit) Init();
}

// Covers only managers with initAtStart off; the others start from Start. Data may load more than
// once, and isInit keeps later loads from starting the SDK again.
void AdsManager::OnDataLoaded() {
  AdsManager* self = instance();
  if (!self || self->initAtStart) return;
  if (!Util::InternetConnection()) FirebaseManager::LogEvent(std::string("no_internet"));
  else if (!isInit) Init();
}

int AdsManager::AddOnStateChanged(AdsDelegate fn) {
  // The entry is stored under the same number that is returned; the counter moves on afterwards,
  // so a removed handle is not handed out again.
  stateChanged_.emplace_back(nextHandle_, std::move(fn));
  return nextHandle_++;
}

void AdsManager::RemoveOnStateChanged(int handle) {
  std::erase_if(stateChanged_, [handle](const auto& e) { return e.first == handle; });
}

// Without a live manager this gives ADMOD, for which ReadyOn reports no advert and the MAX-only
// calls below return early.
AdMobile AdsManager::AdNetwork() {
  AdsManager* self = instance();
  return self ? self->adNetWork : AdMobile::ADMOD;
}

void AdsManager::Init() {
  AdsManager* self = instance();
  if (!self) {
    log::Error("[AdsManager] NULL");
    return;
  }
  if (isInit) return;  // once per run: a second set of SDK subscriptions would hear every event twice
  switch (self->adNetWork) {
    case AdMobile::ADMOD: log::Error("Admob.Init(); Not implement!!"); break;
    case AdMobile::IRONSOURCE:
      isInit = true;
      if (IronHelper* iron = IronHelper::instance()) iron->Init(false);
      else log::Error(IronHelper::TAG + "instance NULL");
      break;
    case AdMobile::MAX:
      // Set before the delayed start, so a second Init during the two-second wait does not launch
      // another routine.
      isInit = true;
      self->StartRoutine(self->InitMaxLater());
      break;
  }
}

// Paces interstitials only. Until the user and the game config are loaded the answer is no, since
// the interval comes from the config.
bool AdsManager::IsTimeToShowAds() {
  DataManager* data = DataManager::Instance();
  if (!data || !data->User() || !data->gameConfig) return false;
  const TimePoint now = Platform::Clock().Now();
  // A clock set back: the interval starts again from now rather than lasting
  // as long as the clock was moved.
  if (now < LastTimeShowAd) {
    log::Warn("[AdsManager] the clock went back to " + LocalTime::UtcIso(now) + "; the pacing interval starts again");
    // Without this, a clock moved back an hour would hold adverts off for that hour plus the
    // interval.
    LastTimeShowAd = now;
  }
  // A negative setting counts as zero. The comparison is strict: with 30 seconds and a last advert
  // at 12:00:00, the answer is still no at exactly 12:00:30 and yes just after.
  const auto interval = std::chrono::seconds(std::max(0, data->gameConfig->timePlayToShowAds));
  if (LastTimeShowAd + interval < now) {
    log::Info("Time to show Ads!");
    return true;
  }
  log::Info("Not time to show Ads!");
  return false;
}

bool AdsManager::InterstitialIsReady() {
  return ReadyOn(AdNetwork(), IronHelper::InterIsReady, MaxHelper::InterIsReady, &AdsManager::InterLoad);
}

bool AdsManager::VideoRewaredIsReady() {
  return ReadyOn(AdNetwork(), IronHelper::RewardIsReady, MaxHelper::RewardIsReady, &AdsManager::RewardLoad);
}

// Does nothing before Init has run, so a readiness check made early on MAX returns false without
// touching the helper.
void AdsManager::InterLoad() {
  if (!isInit || AdNetwork() != AdMobile::MAX) return;
  if (MaxHelper* max = MaxHelper::instance()) max->InterLoad();
}

void AdsManager::RewardLoad() {
  if (!isInit || AdNetwork() != AdMobile::MAX) return;
  if (MaxHelper* max = MaxHelper::instance()) max->RewardLoad();
}

// Asks both helpers whatever network is selected, so an advert on either one blocks a new
// full-screen request.
bool AdsManager::FullScreenPending() {
  if (MaxHelper* max = MaxHelper::instance(); max && max->FullScreenBusy()) return true;
  if (IronHelper* iron = IronHelper::instance(); iron && iron->FullScreenBusy()) return true;
  return false;
}

// The checks run in order: live manager and nothing pending, then pacing, then readiness. A
// request refused by pacing therefore never triggers a load.
void AdsManager::ShowInterstitial(AdCallback callback, const std::string& placementName, const std::string& itemId) {
  isAdShowing = true;
  AdsManager* self = OpenFullScreen("interstitial", "interstitial", callback, placementName);
  if (!self) return;
  const char* network = AdMobileName(self->adNetWork);
  if (!IsTimeToShowAds()) {
    ServiceTrace::Ad("interstitial", "refused", placementName, network);
    Answer(callback, AdEvent::NotTimeToShow);
    return;
  }
  AppsflyerHelper::Log(Flyer::af_inters_logicgame);
  // On MAX a failed check has also asked for a load, so a later request may find an advert.
  if (!InterstitialIsReady() && callback) {
    ServiceTrace::Ad("interstitial", "refused", placementName, network);
    callback(AdEvent::NotAvailable);
    SetStatus(AdType::Interstitial, AdEvent::NotAvailable, placementName, itemId);
    return;
  }
  AppsflyerHelper::Log(Flyer::af_inters_successfullyloaded);
  log::Info("Time to show ads... please wait!");
  ShowOn(self->adNetWork, "AdmobInterstitial.Show(onSuccess, placementName); Not implement!!",
         [&](auto& net) { net.ShowInterstitial(std::move(callback), placementName, itemId, 1); });
}

// Rewarded adverts are not held to the pacing interval.
void AdsManager::ShowVideoReward(AdCallback callback, const std::string& placementName, const std::string& itemId) {
  AdsManager* self = OpenFullScreen("rewarded", "rewarded video", callback, placementName);
  if (!self) return;
  const char* network = AdMobileName(self->adNetWork);
  if (!Util::InternetConnection()) {
    log::Info("Connection Error - Failed to connect to server. Please check your internet connection and try again!");
    ServiceTrace::Ad("rewarded", "refused", placementName, network);
    SetStatus(AdType::VideoReward, AdEvent::NotInternet, placementName, itemId);
    Answer(callback, AdEvent::NotInternet);
    return;
  }
  AppsflyerHelper::Log(Flyer::af_rewarded_logicgame);
  // Not a gate: the request goes to the helper either way. Besides the log lines, the check makes
  // MAX begin loading when it has nothing ready.
  if (VideoRewaredIsReady()) {
    AppsflyerHelper::Log(Flyer::af_rewarded_successfullyloaded);
    log::Info("Time to show ads... please wait!");
  }
  ShowOn(self->adNetWork, "AdmobVideoReward.Show(onSuccess, placement);  Not implement!!",
         [&](auto& net) { net.ShowRewarded(std::move(callback), placementName, itemId, 3); });
}

// Not a full-screen kind, so neither the pending check nor the pacing applies. Networks other than
// MAX answer NotAvailable.
void AdsManager::ShowMREC(AdCallback callback, const std::string& placementName, const std::string& itemId) {
  AdsManager* self = instance();
  if (!self) {
    log::Error("[AdsManager] NULL");
    Answer(callback, AdEvent::NotAvailable);
    return;
  }
  if (self->adNetWork == AdMobile::MAX) {
    if (MaxHelper* max = MaxHelper::instance()) {
      max->ShowMREC(std::move(callback), placementName, itemId);
    } else {
      log::Error(MaxHelper::TAG + "instance NULL");
      Answer(callback, AdEvent::Fail);
    }
    return;
  }
  Answer(callback, AdEvent::NotAvailable);
}

void AdsManager::HideMREC() {
  if (AdNetwork() != AdMobile::MAX) return;
  if (MaxHelper* max = MaxHelper::instance()) max->HideMREC();
}

// The adapters call this for their events too. The current fields are written before the
// subscribers run, so a subscriber reading them sees the event it is being told about.
void AdsManager::SetStatus(AdType type, AdEvent event, const std::string& placement, const std::string& item) {
  if (!instance()) return;
  currentType = type;
  currentEvent = event;
  currentPlacement = placement;
  currentItem = item;
  // Applies to all advert types, so a rewarded video also delays the next interstitial. With
  // Success at 10:00:00 and Close at 10:00:30, the interval counts from 10:00:30.
  if (event == AdEvent::Close || event == AdEvent::Success) LastTimeShowAd = Platform::Clock().Now();
  // A copy: a subscriber may add or remove subscribers.
  const auto list = stateChanged_;
  // A subscriber removed by an earlier one in this loop still hears this event; one added now
  // first hears the next.
  for (const auto& [handle, fn] : list)
    if (fn) fn(type, event, placement, item);
  log::Info(std::string(AdTypeName(type)) + " " + AdEventName(event) + " " + placement + " " + item);
}

Routine AdsManager::InitMaxLater() {
  co_await WaitForSeconds(2);
  // Looked up after the wait, because the helper may have appeared or been destroyed meanwhile.
  if (MaxHelper* max = MaxHelper::instance()) max->Init(false);
  else log::Error(MaxHelper::TAG + "instance NULL");
}

void AdsManager::TestInterstitial() {
  // A date far in the past gets the test request through the pacing check; the user and config
  // must still be loaded.
  LastTimeShowAd = LocalTime::ParseIso("1999-01-01T00:00:00").value_or(TimePoint{});
  ShowInterstitial([](AdEvent e) { log::Info(std::string("Test Interstitial: ") + AdEventName(e)); },
                   "TestInterstitialName", "TestInterstitialId");
}

void AdsManager::TestVideoReward() {
  LastTimeShowAd = LocalTime::ParseIso("1999-01-01T00:00:00").value_or(TimePoint{});
  ShowVideoReward([](AdEvent e) { log::Info(std::string("Test VideoReward: ") + AdEventName(e)); },
                  "TestVideoRewardName", "TestVideoRewardId");
}

}  // namespace mk
