/*
 * Connects the mediation SDK to the adapter's shared state. Init starts the SDK once, and its
 * completion leads to OnSdkInitialized, which sets up the four formats at staggered delays; each
 * set-up subscribes to the SDK's events, which OnMain brings to the main thread. A full-screen
 * show request waits for the cached ready flag, then the DoNotWait method asks the SDK itself and
 * either shows the advert or answers NotAvailable and loads again. The banner and the MREC are
 * persistent views instead, and showing one hides the other.
 */
#include "ads/MaxHelper.h"

#include "core/Util.h"
#include "engine/MainThreadDispatcher.h"
#include "engine/content/Describe.h"

namespace mk {

namespace {

IMediationAds& Sdk() { return Platform::MediationAds(); }

// The SDK calls from its own thread; the handler runs on the main thread
// and only while the adapter lives.
template <class... A, class F>
std::function<void(const A&...)> OnMain(MaxHelper* self, F handler) {
  Ref<MaxHelper> ref(self);
  auto queue = MainThreadDispatcher::Queue();
  return [ref, queue, handler](const A&... args) {
    if (!queue) return;
    // Arguments are copied because the action runs after the SDK's call has returned. The adapter
    // is looked up at that later moment, so an event arriving after its destruction is dropped.
    queue->Enqueue([ref, handler, args...] {
      if (MaxHelper* me = ref.Get()) handler(*me, args...);
    });
  };
}

// Turns a pointer to a member inherited from AdsBase into one of MaxHelper's type, as the field
// list expects.
template <class M>
M MaxHelper::*Own(M AdsBase<MaxHelper>::*member) {
  return static_cast<M MaxHelper::*>(member);
}

}  // namespace

void MaxHelper::Describe(Fields<MaxHelper>& f) {
  f.Field("sdkKey", Own(&AdsBase<MaxHelper>::sdkKey))
      .Field("appIdANDROID", Own(&AdsBase<MaxHelper>::appIdANDROID))
      .Field("interIdANDROID", Own(&AdsBase<MaxHelper>::interIdANDROID))
      .Field("rewardIdANDROID", Own(&AdsBase<MaxHelper>::rewardIdANDROID))
      .Field("bannerIdANDROID", Own(&AdsBase<MaxHelper>::bannerIdANDROID))
      .Field("mrecIdANDROID", Own(&AdsBase<MaxHelper>::mrecIdANDROID))
      .Field("interCountMax", Own(&AdsBase<MaxHelper>::interCountMax))
      .Field("rewardCountMax", Own(&AdsBase<MaxHelper>::rewardCountMax))
      .Field("bannerCountMax", Own(&AdsBase<MaxHelper>::bannerCountMax));
}

void MaxHelper::Awake() {
  AdsBase<MaxHelper>::Awake();
  TAG = "[MAX] ";
}

void MaxHelper::Init(bool isDebug) {
  TAG = "[MAX] ";
  if (!instance()) {
    log::Error(TAG + "instance NULL");
    return;
  }
  if (initStarted_) return;  // the SDK starts once per run
  // Set before the SDK is touched, so a second Init returns early even if the calls below throw;
  // an exception is logged and goes no further.
  initStarted_ = true;
  try {
    Sdk().RequestAdvertisingId(OnMain<std::string, bool, std::string>(
        this, [](MaxHelper&, const std::string& id, bool tracking, const std::string& error) {
          log::Info("[MAX]: advertisingId " + id + " " + (tracking ? "True" : "False") + " " + error);
        }));
    Ref<MaxHelper> ref(this);
    auto queue = MainThreadDispatcher::Queue();
    // The key goes in ahead of Initialize, which needs it to start.
    Sdk().SetSdkKey(sdkKey);
    Sdk().Initialize([ref, queue, isDebug] {
      if (queue) queue->Enqueue([ref, isDebug] {
        if (MaxHelper* me = ref.Get()) me->OnSdkInitialized(isDebug);
      });
    });
    log::Info(TAG + "Init: " + " - UserId: " + Sdk().UserId());
  } catch (const std::exception& e) {
    log::Error(std::string("[MAX]: Init: ") + e.what());
  }
}

void MaxHelper::OnSdkInitialized(bool isDebug) {
  // Guards against a repeated completion event, which would schedule every set-up again.
  if (isInit) return;
  isInit = true;
  // The delays all count from this call, not from one another, so the formats start one after the
  // other instead of competing at the same moment.
  After(3, [this] { InitBanner(); });
  After(4, [this] { InterInit(); });
  After(5, [this] { RewardInit(); });
  After(7, [this] { InitMREC(); });
  if (isDebug) log::Info(TAG + "mediation debugger and verbose logging are not part of the desktop build");
}

// Interstitial.

void MaxHelper::InterInit() {
  // Subscribing happens once, since a second subscription could handle each event twice. A
  // repeated InterInit therefore only asks for a load. The flag also opens InterLoad, which does
  // nothing until it is set.
  if (!interSubscribed_) {
    interSubscribed_ = true;
    MediationEvents e;
    e.loaded = OnMain<std::string, AdInfo>(this, [](MaxHelper& me, const std::string&, const AdInfo&) {
      me.InterOnReady();
      FirebaseManager::LogEvent(FEATURE_AD_INTER_LOAD{});
    });
    e.loadFailed = OnMain<std::string, AdError>(this, [](MaxHelper& me, const std::string& unit, const AdError&) {
      ServiceTrace::Ad("interstitial", "loadfail", "", me.Network());
      me.InterOnLoadFailed(unit);
    });
    e.displayed = OnMain<std::string, AdInfo>(this, [](MaxHelper& me, const std::string&, const AdInfo&) {
      me.InterOnShowSuscess();
    });
    // A failed display takes the same path as a failed load, through InterOnLoadFailed; only the
    // trace tells them apart.
    e.displayFailed = OnMain<std::string, AdError, AdInfo>(
        this, [](MaxHelper& me, const std::string& unit, const AdError&, const AdInfo& info) {
          ServiceTrace::Ad("interstitial", "showfail", info.placement, me.Network());
          me.InterOnLoadFailed(unit);
        });
    e.clicked = OnMain<std::string, AdInfo>(this, [](MaxHelper& me, const std::string&, const AdInfo&) {
      me.InterOnClick();
    });
    e.hidden = OnMain<std::string, AdInfo>(this, [](MaxHelper& me, const std::string&, const AdInfo&) {
      me.InterOnClose();
    });
    e.revenuePaid = OnMain<std::string, AdInfo>(this, [](MaxHelper& me, const std::string& unit, const AdInfo& info) {
      me.OnAdRevenuePaidEvent(unit, info);
    });
    Sdk().Subscribe(AdFormat::Interstitial, std::move(e));
  }
  log::Info("[MAX]: InterInit");
  InterLoad();
}

void MaxHelper::InterLoad() {
  if (!interSubscribed_) return;  // before set-up nobody would hear the answer
  // Without a connection the state is recorded and the method gives up; it schedules no retry of
  // its own.
  if (!Util::InternetConnection()) {
    AdsManager::SetStatus(AdType::Interstitial, AdEvent::NotInternet, "", "");
    return;
  }
  AdsManager::SetStatus(AdType::Interstitial, AdEvent::Load, "", "");
  // Load is recorded even when an advert is already waiting, but the SDK is asked only if there is
  // none, so repeated calls do not request a second advert over a ready one.
  if (!Sdk().IsReady(AdFormat::Interstitial, InterUnitId)) {
    log::Info("[MAX]: InterLoad cuz not ready");
    ServiceTrace::Ad("interstitial", "load", "", Network());
    Sdk().Load(AdFormat::Interstitial, InterUnitId);
  }
}

void MaxHelper::InterOnReady() {
  // The flag is read back from the SDK rather than assumed true. ShowInterstitial's wait checks
  // this flag, so it has to be refreshed here for a waiting request to go ahead.
  InterIsReady = Sdk().IsReady(AdFormat::Interstitial, InterUnitId);
  // A successful load ends the run of failures, so the next failure counts from zero.
  InterCountTry = 0;
  ServiceTrace::Ad("interstitial", "loaded", "", Network());
  log::Info(TAG + "InterOnReady " + (InterIsReady ? "True" : "False"));
}

void MaxHelper::ShowInterstitial(AdCallback callback, const std::string& placement, const std::string& item,
                                 float waitAvaibale) {
  if (!instance()) {
    log::Info(TAG + "instance NULL");
    return;
  }
  onInterShowSuccess = std::move(callback);  // a load failure while waiting answers it
  // Placement and item are kept in members as well as in the lambda below, because the SDK's event
  // handlers have no access to its captures.
  interPlacemenetName = placement;
  interItemId = item;
  interWaiting_ = true;
  // When the wait ends, the callback is moved out of the member and the member emptied, so later
  // events cannot answer the same request through it again.
  StartRoutine(WaitThen(waitAvaibale, interWaiting_, [] { return InterIsReady; }, [this, placement, item] {
    AdCallback cb = std::move(onInterShowSuccess);
    onInterShowSuccess = {};
    ShowInterstitialDoNotWait(std::move(cb), placement, item);
  }));
}

void MaxHelper::ShowInterstitialDoNotWait(AdCallback callback, const std::string& placement, const std::string& item) {
  interWaiting_ = false;
  if (!instance()) {
    if (callback) callback(AdEvent::Fail);
    log::Info(TAG + "instance NULL");
    return;
  }
  // Asks the SDK instead of trusting InterIsReady, which was set when the advert loaded and may be
  // out of date by now.
  if (Sdk().IsReady(AdFormat::Interstitial, InterUnitId)) {
    log::Info(TAG + "ShowInterstitial -> Ready");
    // InterShow receives the callback and placement before the SDK is told to show, so they are in
    // place when the display events arrive.
    InterShow(std::move(callback), placement, item);
    Sdk().Show(AdFormat::Interstitial, InterUnitId, placement);
    return;
  }
  log::Error(TAG + "ShowInterstitial -> Not Ready");
  ServiceTrace::Ad("interstitial", "showfail", placement, Network());
  AdsManager::SetStatus(AdType::Interstitial, AdEvent::NotAvailable, placement, item);
  // The caller is answered before the reload, because InterLoad records a new state, Load or
  // NotInternet, over the NotAvailable set above. The try count restarts, since this is a fresh
  // request and not another failure in a row.
  if (callback) callback(AdEvent::NotAvailable);
  InterCountTry = 0;
  InterLoad();
}

// Rewarded.

void MaxHelper::RewardInit() {
  // Works like the interstitial set-up: one subscription per adapter, and a repeated call only
  // asks for a load.
  if (!rewardSubscribed_) {
    rewardSubscribed_ = true;
    MediationEvents e;
    e.loaded = OnMain<std::string, AdInfo>(this, [](MaxHelper& me, const std::string& unit, const AdInfo&) {
      log::Info(TAG + "AdLoadedEvent: " + unit);
      me.RewardOnReady();
    });
    e.loadFailed = OnMain<std::string, AdError>(this, [](MaxHelper& me, const std::string& unit, const AdError& err) {
      log::Info(TAG + "AdLoadFailedEvent: " + unit);
      ServiceTrace::Ad("rewarded", "loadfail", "", me.Network());
      me.RewardOnLoadFailed(unit, err.message);
    });
    // Shares RewardOnLoadFailed with the load failure above and passes on the SDK's message.
    e.displayFailed = OnMain<std::string, AdError, AdInfo>(
        this, [](MaxHelper& me, const std::string& unit, const AdError& err, const AdInfo& info) {
          log::Info(TAG + "AdFailedToDisplayEvent: " + unit);
          ServiceTrace::Ad("rewarded", "showfail", info.placement, me.Network());
          me.RewardOnLoadFailed(unit, err.message);
        });
    // Only traced: being on screen earns nothing, and success waits for rewardReceived.
    e.displayed = OnMain<std::string, AdInfo>(this, [](MaxHelper& me, const std::string&, const AdInfo& info) {
      ServiceTrace::Ad("rewarded", "shown", info.placement, me.Network());
    });
    // This event, not the closing of the advert, is what reports success. The text joins network
    // and placement with a space, so "NetA" and "shop" give "NetA shop".
    e.rewardReceived = OnMain<std::string, AdInfo>(this, [](MaxHelper& me, const std::string& unit, const AdInfo& info) {
      log::Info(TAG + "AdReceivedRewardEvent: " + unit);
      me.RewardOnShowSuscess(info.networkName + " " + info.placement);
    });
    e.hidden = OnMain<std::string, AdInfo>(this, [](MaxHelper& me, const std::string& unit, const AdInfo&) {
      log::Info(TAG + "AdHiddenEvent: " + unit);
      me.RewardOnClose();
    });
    e.clicked = OnMain<std::string, AdInfo>(this, [](MaxHelper& me, const std::string&, const AdInfo&) {
      me.RewardOnClick();
    });
    e.revenuePaid = OnMain<std::string, AdInfo>(this, [](MaxHelper& me, const std::string& unit, const AdInfo& info) {
      me.OnAdRevenuePaidEvent(unit, info);
    });
    Sdk().Subscribe(AdFormat::Rewarded, std::move(e));
  }
  log::Info("[MAX]: RewardInit");
  RewardLoad();
}

void MaxHelper::RewardLoad() {
  // Until RewardInit has subscribed, no handler would receive the result of a load.
  if (!rewardSubscribed_) return;
  if (!Util::InternetConnection()) {
    AdsManager::SetStatus(AdType::VideoReward, AdEvent::NotInternet, "", "");
    return;
  }
  AdsManager::SetStatus(AdType::VideoReward, AdEvent::Load, "", "");
  if (!Sdk().IsReady(AdFormat::Rewarded, RewardUnitId)) {
    ServiceTrace::Ad("rewarded", "load", "", Network());
    Sdk().Load(AdFormat::Rewarded, RewardUnitId);
  }
}

void MaxHelper::RewardOnReady() {
  // Refreshes the flag that ShowRewarded's wait polls, from the SDK's own answer, and ends the run
  // of failed tries.
  RewardIsReady = Sdk().IsReady(AdFormat::Rewarded, RewardUnitId);
  RewardCountTry = 0;
  ServiceTrace::Ad("rewarded", "loaded", "", Network());
  log::Info(TAG + "RewardOnReady " + (RewardIsReady ? "True" : "False"));
}

void MaxHelper::ShowRewarded(AdCallback callback, const std::string& placement, const std::string& item,
                             float waitAvaibale) {
  if (!instance()) {
    log::Info(TAG + "instance NULL");
    return;
  }
  onRewardShowSuccess = std::move(callback);
  rewardPlacementName = placement;
  rewardItemId = item;
  rewardWaiting_ = true;
  // The strings are captured by value to outlast the caller's references, and the callback leaves
  // its member before it is passed on, so it has one owner at a time.
  StartRoutine(WaitThen(waitAvaibale, rewardWaiting_, [] { return RewardIsReady; }, [this, placement, item] {
    AdCallback cb = std::move(onRewardShowSuccess);
    onRewardShowSuccess = {};
    ShowRewardedDoNotWait(std::move(cb), placement, item);
  }));
}

void MaxHelper::ShowRewardedDoNotWait(AdCallback callback, const std::string& placement, const std::string& item) {
  rewardWaiting_ = false;
  if (!instance()) {
    log::Info(TAG + "instance NULL");
    return;
  }
  // The cached flag only ended the wait; the decision to show rests on the SDK's current answer.
  // As with interstitials, RewardShow takes the callback before Show is called.
  if (Sdk().IsReady(AdFormat::Rewarded, RewardUnitId)) {
    log::Info(TAG + "ShowRewarded -> Ready");
    RewardShow(std::move(callback), placement, item);
    Sdk().Show(AdFormat::Rewarded, RewardUnitId, placement);
    return;
  }
  log::Error(TAG + "ShowRewarded -> Not Ready");
  ServiceTrace::Ad("rewarded", "showfail", placement, Network());
  AdsManager::SetStatus(AdType::VideoReward, AdEvent::NotAvailable, placement, item);
  if (callback) callback(AdEvent::NotAvailable);
  // The count restarts and a new advert is requested, so that a later attempt by the player can
  // find one.
  RewardCountTry = 0;
  RewardLoad();
}

// Banner and MREC.

void MaxHelper::InitBanner() {
  // The guard covers the whole body, unlike in InterInit and RewardInit: a second call neither
  // subscribes nor loads, so the banner view is not created twice. Subscribing comes before
  // LoadBanner so that its loaded event is heard.
  if (!bannerSubscribed_) {
    bannerSubscribed_ = true;
    MediationEvents e;
    e.loaded = OnMain<std::string, AdInfo>(this, [](MaxHelper& me, const std::string&, const AdInfo&) {
      me.bannerIsLoaded = true;
    });
    e.revenuePaid = OnMain<std::string, AdInfo>(this, [](MaxHelper& me, const std::string& unit, const AdInfo& info) {
      me.OnAdRevenuePaidEvent(unit, info);
    });
    Sdk().Subscribe(AdFormat::Banner, std::move(e));
    log::Info(TAG + "BannerInit");
    LoadBanner();
  }
}

void MaxHelper::LoadBanner() {
  // When offline, no view is created and this method sets up no later attempt.
  if (!Util::InternetConnection()) {
    AdsManager::SetStatus(AdType::Banner, AdEvent::NotInternet, "", "");
    return;
  }
  AdsManager::SetStatus(AdType::Banner, AdEvent::Load, "", "");
  log::Info(TAG + "CreateBanner");
  // The view option is set before CreateView so that the banner is created with adaptive sizing
  // already off.
  Sdk().SetViewExtraParameter(AdFormat::Banner, BannerUnitId, "adaptive_banner", "false");
  Sdk().CreateView(AdFormat::Banner, BannerUnitId);
  Sdk().SetViewBackgroundColor(AdFormat::Banner, BannerUnitId, 0x000000ff);
  Sdk().ShowView(AdFormat::Banner, BannerUnitId);
  ServiceTrace::Ad("banner", "show", "", Network());
  FirebaseManager::LogEvent(std::string("show_ads_banner"));
}

void MaxHelper::InitMREC() {
  // One view per adapter. It is only created here and stays off screen until ShowMREC.
  if (mrecCreated_) return;
  mrecCreated_ = true;
  Sdk().CreateView(AdFormat::Mrec, MrecUnitId);
  MediationEvents e;
  e.loaded = OnMain<std::string, AdInfo>(this, [](MaxHelper& me, const std::string&, const AdInfo&) {
    ServiceTrace::Ad("mrec", "loaded", me.mrecPlacemenetName, me.Network());
    FirebaseManager::LogEvent(FEATURE_AD_MREC_LOAD{});
  });
  e.clicked = OnMain<std::string, AdInfo>(this, [](MaxHelper& me, const std::string&, const AdInfo&) {
    me.MRECOnClick();
  });
  e.revenuePaid = OnMain<std::string, AdInfo>(this, [](MaxHelper& me, const std::string& unit, const AdInfo& info) {
    me.OnAdRevenuePaidEvent(unit, info);
  });
  Sdk().Subscribe(AdFormat::Mrec, std::move(e));
  log::Info("[MAX]: MRECInit");
}

// There is no wait and no ready check, unlike the full-screen formats: the view already exists, so
// it is simply made visible.
void MaxHelper::ShowMREC(AdCallback callback, const std::string& placement, const std::string& item) {
  if (!instance()) {
    if (callback) callback(AdEvent::Fail);
    log::Error(TAG + "instance NULL");
    return;
  }
  log::Info(TAG + "ShowMREC -> Ready");
  MRECShow(std::move(callback), placement, item);
  // The placement is set before the view appears, so that what it displays is attributed to this
  // request.
  Sdk().SetViewPlacement(AdFormat::Mrec, MrecUnitId, placement);
  Sdk().ShowView(AdFormat::Mrec, MrecUnitId);
  // The banner gives way while the MREC is up; HideMREC brings it back, so the two calls belong in
  // pairs.
  Sdk().HideView(AdFormat::Banner, BannerUnitId);
  mrecShown_ = true;
  ServiceTrace::Ad("mrec", "show", placement, Network());
  FirebaseManager::LogEvent(FEATURE_AD_MREC_SHOW{});
}

void MaxHelper::HideMREC() {
  Sdk().HideView(AdFormat::Mrec, MrecUnitId);
  Sdk().ShowView(AdFormat::Banner, BannerUnitId);
  // The closing is traced only if a show came before it. Calling HideMREC without one still hides
  // the MREC and shows the banner, but leaves no stray "closed" entry.
  if (mrecShown_) ServiceTrace::Ad("mrec", "closed", mrecPlacemenetName, Network());
  mrecShown_ = false;
}

// Common end point for the revenue events of all four formats. The same parameters go out under
// two event names, so a change to the list affects both. The revenue is passed on as the SDK gave
// it, labelled USD without conversion.
void MaxHelper::OnAdRevenuePaidEvent(const std::string&, const AdInfo& info) {
  const std::vector<AnalyticsParam> params{{"ad_platform", std::string("AppLovin")},
                                           {"ad_source", info.networkName},
                                           {"ad_unit_name", info.adUnitId},
                                           {"ad_format", info.placement},
                                           {"value", info.revenue},
                                           {"currency", std::string("USD")}};
  FirebaseManager::LogEvent("ad_impression", params);
  FirebaseManager::LogEvent("ad_impression_abi", params);
}

}  // namespace mk
