/*
 * Runs two independent load, show and reload cycles over the AdMob service, one for app-open
 * adverts and one for the backfill interstitial. OnMain wraps the SDK events so that the handlers
 * run from the main-thread queue, where they can change members without locks. Awake picks the
 * unit ids and requests the first app-open advert; the backfill cycle begins with a call to
 * RequestAndLoadInterstitialAd and then renews itself from its own closed and failure events. An
 * advert is held as an int handle in which 0 means none.
 */
#include "ads/GoogleMobileAdsManager.h"

#include <algorithm>
#include <cmath>

#include "ads/AdsManager.h"
#include "data/DataManager.h"
#include "engine/Log.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/Routine.h"
#include "engine/content/Describe.h"
#include "platform/AdServices.h"
#include "platform/Clock.h"
#include "platform/LocalTime.h"
#include "platform/ServiceTrace.h"
#include "services/AnalyticsEvents.h"
#include "services/AppsflyerHelper.h"
#include "services/FirebaseManager.h"

namespace mk {

namespace {

using Self = GoogleMobileAdsManager;
using OpenStatus = FEATURE_ADS_OPEN_APP::STATUS_RESULT;

IAdMob& Sdk() { return Platform::AdMob(); }

// Changes the first occurrence only and returns the text unchanged when the marker is absent.
std::string Replace(std::string text, const std::string& what, const std::string& with) {
  if (auto at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// An SDK event as an action of the main thread, while the manager lives.
template <class... A, class F>
std::function<void(const A&...)> OnMain(Self* self, F handler) {
  // The queue is fetched here, by the caller, so the returned function needs nothing but its
  // captures when the SDK runs it.
  Ref<Self> ref(self);
  auto queue = MainThreadDispatcher::Queue();
  return [ref, queue, handler](const A&... args) {
    if (!queue) return;
    // The arguments are copied into the queued action because the SDK's references may not outlive
    // its call; the manager is looked up only when the action runs.
    queue->Enqueue([ref, handler, args...] {
      if (Self* me = ref.Get()) handler(*me, args...);
    });
  };
}

// Missing game data or config counts as "not allowed", so no app-open advert can show before the
// config is there.
bool AppOpenAllowed() {
  DataManager* data = DataManager::Instance();
  return data && data->gameConfig && data->gameConfig->isShowAOA;
}

void Call(const std::function<void()>& fn) {
  if (fn) fn();
}

}  // namespace

Self* GoogleMobileAdsManager::instance() { return instance_.Get(); }

void GoogleMobileAdsManager::Describe(Fields<GoogleMobileAdsManager>& f) {
  f.Field("AOA_UNIT_ID_ANDROID", &Self::AOA_UNIT_ID_ANDROID)
      .Field("BACKFILL_UNIT_ID_ANDROID", &Self::BACKFILL_UNIT_ID_ANDROID)
      .Field("AOA_UNIT_ID_IOS", &Self::AOA_UNIT_ID_IOS)
      .Field("BACKFILL_UNIT_ID_IOS", &Self::BACKFILL_UNIT_ID_IOS);
}

void GoogleMobileAdsManager::After(float seconds, std::function<void()> fn) { StartRoutine(Later(seconds, std::move(fn))); }

// The callback is taken by value so that it lives in the coroutine across the wait; a reference
// could dangle by the time it resumes.
Routine GoogleMobileAdsManager::Later(float seconds, std::function<void()> fn) {
  co_await WaitForSeconds(seconds);
  if (fn) fn();
}

// AOA_UNIT_ID has to be filled before LoadAOA, which passes it to the SDK at once. The load does
// not wait for the Initialize callback, which just logs.
void GoogleMobileAdsManager::Awake() {
  instance_ = Ref<Self>(this);
  AOA_UNIT_ID = AOA_UNIT_ID_ANDROID;
  BACKFILL_UNIT_ID = BACKFILL_UNIT_ID_ANDROID;
  auto queue = MainThreadDispatcher::Queue();
  Sdk().Initialize([queue] {
    if (queue) queue->Enqueue([] { log::Info("[MobileAds]: Init done"); });
  });
  LoadAOA({});
}

// The shared instance is cleared only if it still points here, so destroying an old manager cannot
// unhook a newer one.
void GoogleMobileAdsManager::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
  if (interstitialAd) Sdk().DestroyInterstitial(interstitialAd);
  interstitialAd = 0;
}

// App-open adverts.

void GoogleMobileAdsManager::LoadAOA(std::function<void()> callback) {
  if (loadingAOA_) return;  // one load at a time; its advert serves every caller
  const TimePoint now = Platform::Clock().Now();
  log::Info("[AOA] start load: " + LocalTime::LocalText(now));
  startLoad = now;
  loadingAOA_ = true;
  ServiceTrace::Ad("appopen", "load", "", "AdMob");
  Sdk().LoadAppOpen(AOA_UNIT_ID, OnMain<int, AdError>(this, [callback](Self& me, const int& ad, const AdError& error) {
    me.loadingAOA_ = false;
    // A zero handle means the load failed. The callback is not run then and no retry is scheduled;
    // the next ShowAOAIfAvailable that finds no advert starts a new load.
    if (!ad) {
      ServiceTrace::Ad("appopen", "loadfail", "", "AdMob");
      log::Info(Replace("Failed to load the ad. (reason: {0})", "{0}", error.message));
      return;
    }
    ServiceTrace::Ad("appopen", "loaded", "", "AdMob");
    me.aoaAd = ad;
    Call(callback);
  }));
}

// The callback runs at once when app-open adverts are switched off; for a show it is kept and run
// by the advert's events. With nothing loaded the call only starts a load.
void GoogleMobileAdsManager::ShowAOAIfAvailable(std::function<void()> callback) {
  if (!AppOpenAllowed()) {
    Call(callback);
    return;
  }
  if (!aoaAd) {
    LoadAOA({});
    return;
  }
  // showingAOA_ covers the gap between asking the SDK and its presented event, which is when
  // isShowingAd turns true; without it a second request could slip in between.
  if (isShowingAd || showingAOA_) return;
  showingAOA_ = true;
  const int ad = aoaAd;
  aoaAd = 0;  // an advert shows once
  AppOpenEvents events;
  events.presented = OnMain<>(this, [](Self& me) {
    log::Info("Displayed app open ad");
    me.isShowingAd = true;
    ServiceTrace::Ad("appopen", "shown", me.adsPosition, "AdMob");
  });
  events.impression = OnMain<>(this, [](Self& me) {
    log::Info("Recorded ad impression");
    FirebaseManager::LogEvent(FEATURE_ADS_OPEN_APP{OpenStatus::_success, me.adsPosition});
    AppsflyerHelper::Log(AppsflyerHelper::eventId::af_ads_open_app);
    // This can run the callback a second time for one show, as dismissal runs it too, so a
    // callback must tolerate repeats.
    Call(me.callbackShowAds);
  });
  // Both flags are cleared and the next load is requested before the callback runs, so the
  // callback sees a finished show.
  events.dismissed = OnMain<>(this, [](Self& me) {
    log::Info("Closed app open ad");
    ServiceTrace::Ad("appopen", "closed", me.adsPosition, "AdMob");
    me.aoaAd = 0;
    me.isShowingAd = false;
    me.showingAOA_ = false;
    me.LoadAOA({});
    Call(me.callbackShowAds);
  });
  events.failedToPresent = OnMain<AdError>(this, [](Self& me, const AdError& error) {
    log::Info(Replace("Failed to present the ad (reason: {0})", "{0}", error.message));
    ServiceTrace::Ad("appopen", "showfail", me.adsPosition, "AdMob");
    me.aoaAd = 0;
    me.isShowingAd = false;
    me.showingAOA_ = false;
    me.LoadAOA({});
    FirebaseManager::LogEvent(FEATURE_ADS_OPEN_APP{OpenStatus::_fail, me.adsPosition});
    Call(me.callbackShowAds);
  });
  events.paid = OnMain<std::string, int64_t>(this, [](Self&, const std::string& currency, const int64_t& value) {
    log::Info("Received paid event. (currency: " + currency + ", value: " + std::to_string(value));
  });
  ServiceTrace::Ad("appopen", "show", adsPosition, "AdMob");
  Sdk().ShowAppOpen(ad, std::move(events));
  // Storing the callback after the show call is in time because the events are handled through the
  // main-thread queue, not inside ShowAppOpen.
  callbackShowAds = std::move(callback);
  const TimePoint now = Platform::Clock().Now();
  log::Info("[AOA] is show: " + LocalTime::LocalText(now));
  // Counts from the start of the latest load, so it includes idle time after loading: a load begun
  // at 10.0 s and shown at 13.5 s gives 3500 ms, logged as 3.5.
  const double seconds =
      static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(now - startLoad).count()) * 0.001;
  log::Info("[AOA] time to show: " + std::to_string(seconds));
}

// The position labels the traces and analytics of this show and stays set for later ones.
void GoogleMobileAdsManager::CheckThenShowAOA() {
  adsPosition = "application_pause";
  ShowAOAIfAvailable({});
}

void GoogleMobileAdsManager::OnApplicationPause(bool paused) {
  if (paused) {
    pauseTime = Platform::Clock().Now();
    return;
  }
  // The skip lasts for one resume. As the flag starts out true, the first return to the app shows
  // nothing; from the second on, the config and isShowCheckAOA decide.
  if (skipOnAppPause) {
    skipOnAppPause = false;
  } else {
    DataManager* data = DataManager::Instance();
    const bool switchApp = data && data->gameConfig && data->gameConfig->isSwitchApp;
    if (!AdsManager::isShowCheckAOA && switchApp) CheckThenShowAOA();
  }
  // Cleared on each resume, even a skipped one, so a suppression never carries over to the next.
  AdsManager::isShowCheckAOA = false;
}

// Backfill interstitial.

float GoogleMobileAdsManager::RetryDelay(int attempt) {
  // The attempt is clamped to 1..6 before the doubling: 0 gives 2 s, 3 gives 8 s, and 6 or more
  // gives 64 s.
  return static_cast<float>(std::pow(2.0, std::min(6, std::max(1, attempt))));
}

// Each call replaces the advert: the old handle is destroyed, and a new one is created with its
// own events and then loaded.
void GoogleMobileAdsManager::RequestAndLoadInterstitialAd() {
  if (interstitialAd) Sdk().DestroyInterstitial(interstitialAd);
  AdMobInterstitialEvents events;
  events.loaded = OnMain<>(this, [](Self& me) {
    me.interstitialRetryAttempt = 0;
    ServiceTrace::Ad("interstitial", "loaded", "backfill", "AdMob");
  });
  events.failedToLoad = OnMain<AdError>(this, [](Self& me, const AdError&) {
    // Counted before the delay is worked out, so the first failure waits 2 s and the second 4 s; a
    // successful load starts the count again.
    ++me.interstitialRetryAttempt;
    const float delay = RetryDelay(me.interstitialRetryAttempt);
    ServiceTrace::Ad("interstitial", "loadfail", "backfill", "AdMob");
    log::Info("[AOA] backfill load failed " + std::to_string(me.interstitialRetryAttempt) + " time(s); again in " +
              std::to_string(static_cast<int>(delay)) + " s");
    me.After(delay, [&me] { me.RequestAndLoadInterstitialAd(); });
  });
  events.closed = OnMain<>(this, [](Self& me) {
    ServiceTrace::Ad("interstitial", "closed", "backfill", "AdMob");
    me.backfillOnScreen_ = false;
    actionFullAdsFailed = {};
    if (actionFullAds) {
      // Moved out and cleared before the call, so whatever done() stores in actionFullAds is not
      // wiped afterwards. The pacing time is taken after it, from the close of the advert.
      auto done = std::move(actionFullAds);
      actionFullAds = {};
      done();
      AdsManager::LastTimeShowAd = Platform::Clock().Now();
    }
    me.After(0.5f, [&me] { me.RequestAndLoadInterstitialAd(); });
  });
  events.failedToShow = OnMain<AdError>(this, [](Self& me, const AdError& error) {
    ServiceTrace::Ad("interstitial", "showfail", "backfill", "AdMob");
    log::Warn("[AOA] backfill failed to show: " + error.message);
    me.backfillOnScreen_ = false;
    // The mirror of the closed event: the success callback is dropped and the failure one runs, so
    // one show answers through one of them. LastTimeShowAd stays as it was.
    actionFullAds = {};
    if (actionFullAdsFailed) {
      auto failed = std::move(actionFullAdsFailed);
      actionFullAdsFailed = {};
      failed();
    }
    me.After(0.5f, [&me] { me.RequestAndLoadInterstitialAd(); });
  });
  interstitialAd = Sdk().CreateInterstitial(BACKFILL_UNIT_ID, std::move(events));
  ServiceTrace::Ad("interstitial", "load", "backfill", "AdMob");
  Sdk().LoadInterstitial(interstitialAd);
}

// A handle exists from creation, before its advert has arrived, so the SDK is asked as well.
bool GoogleMobileAdsManager::InterstitialIsReady() const {
  return interstitialAd != 0 && Sdk().IsInterstitialLoaded(interstitialAd);
}

void GoogleMobileAdsManager::ShowInterstitialAd(std::function<void()> done, std::function<void()> failed) {
  // One on screen at a time: a second request fails rather than taking over the first one's callbacks.
  if (!InterstitialIsReady() || backfillOnScreen_) {
    Call(failed);
    return;
  }
  backfillOnScreen_ = true;
  actionFullAds = std::move(done);
  actionFullAdsFailed = std::move(failed);
  ServiceTrace::Ad("interstitial", "show", "backfill", "AdMob");
  Sdk().ShowInterstitial(interstitialAd);
}

}  // namespace mk
