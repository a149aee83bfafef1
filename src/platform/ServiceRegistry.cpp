// Which implementation of each outside service the game talks to: one a
// test installed, else the current engine's simulator, else (no engine at
// all) a quiet stand-in that never answers.
#include <memory>

#include "platform/AdServices.h"
#include "platform/AnalyticsService.h"
#include "platform/Clock.h"
#include "platform/InAppReview.h"
#include "platform/LocalNotifications.h"
#include "platform/RemoteConfigService.h"
#include "platform/detail/SimulatorHub.h"

namespace mk {

namespace {

// One object implements all eight interfaces, so Pick can return it as any of them. Methods that
// take a completion callback drop it without running it, so code that waits for the answer keeps
// waiting. Apart from Now, the methods that return something give an empty, false, zero, null,
// failed or unavailable answer.
class Absent final : public IClock,
                     public IMediationAds,
                     public IAdMob,
                     public IRemoteConfig,
                     public IAnalytics,
                     public IAttribution,
                     public ILocalNotifications,
                     public IInAppReview {
 public:
  // The one real answer: time still runs without an engine.
  TimePoint Now() override { return std::chrono::system_clock::now(); }
  void SetSdkKey(const std::string&) override {}
  void Initialize(std::function<void()>) override {}
  void RequestAdvertisingId(std::function<void(const std::string&, bool, const std::string&)>) override {}
  std::string UserId() override { return {}; }
  void Subscribe(AdFormat, MediationEvents) override {}
  // Stays false even after Load, so a caller that waits for readiness never gets to show an ad.
  bool IsReady(AdFormat, const std::string&) override { return false; }
  void Load(AdFormat, const std::string&) override {}
  void Show(AdFormat, const std::string&, const std::string&) override {}
  void CreateView(AdFormat, const std::string&) override {}
  void SetViewExtraParameter(AdFormat, const std::string&, const std::string&, const std::string&) override {}
  void SetViewBackgroundColor(AdFormat, const std::string&, uint32_t) override {}
  void SetViewPlacement(AdFormat, const std::string&, const std::string&) override {}
  void ShowView(AdFormat, const std::string&) override {}
  void HideView(AdFormat, const std::string&) override {}
  void LoadAppOpen(const std::string&, std::function<void(int, const AdError&)>) override {}
  void ShowAppOpen(int, AppOpenEvents) override {}
  // Each call returns the same number, 0, and the other interstitial methods ignore the number
  // they are given.
  int CreateInterstitial(const std::string&, AdMobInterstitialEvents) override { return 0; }
  void LoadInterstitial(int) override {}
  bool IsInterstitialLoaded(int) override { return false; }
  void ShowInterstitial(int) override {}
  void DestroyInterstitial(int) override {}
  void CheckAndFixDependencies(std::function<void(DependencyStatus)>) override {}
  void SetDefaults(const std::map<std::string, int64_t>&) override {}
  // The callback is not run, yet LastFetchStatus reports Failure rather than Pending: a caller
  // that polls the status sees an end, one that waits for the callback does not.
  void Fetch(double, std::function<void()>) override {}
  FetchStatus LastFetchStatus() override { return FetchStatus::Failure; }
  void Activate(std::function<void(bool)>) override {}
  // SetDefaults keeps nothing, so a key that was given a default also reads as "" here, unlike in
  // DesktopRemoteConfig.
  std::string GetString(const std::string&) override { return {}; }
  void LogEvent(const std::string&, const std::vector<AnalyticsParam>&) override {}
  void SetIsDebug(bool) override {}
  void SendEvent(const std::string&, const std::vector<std::pair<std::string, std::string>>&) override {}
  void Initialize() override {}
  void RegisterChannel(const NotificationChannel&) override {}
  void CancelAll() override {}
  NotificationStatus Status(int) override { return NotificationStatus::Unavailable; }
  void SendWithExplicitId(const LocalNotification&, const std::string&, int) override {}
  void UpdateScheduled(int, const LocalNotification&, const std::string&) override {}
  // Null, where DesktopReview hands out a client: callers have to test the pointer before they
  // request a flow.
  std::unique_ptr<IReviewClient> CreateClient() override { return nullptr; }
};

// Built on first use and shared by all the services, which works because it holds no state.
Absent& None() {
  static Absent absent;
  return absent;
}

// What was installed by the setters below, each slot owning its object. An empty slot makes Pick
// look further.
struct Installed {
  std::unique_ptr<IClock> clock;
  std::unique_ptr<IMediationAds> mediation;
  std::unique_ptr<IAdMob> admob;
  std::unique_ptr<IRemoteConfig> remote;
  std::unique_ptr<IAnalytics> analytics;
  std::unique_ptr<IAttribution> attribution;
  std::unique_ptr<ILocalNotifications> notifications;
  std::unique_ptr<IInAppReview> review;
};
Installed& I() {
  static Installed i;
  return i;
}

// Chooses afresh on every call, so the answer changes as soon as something is installed or
// cleared, or the current engine changes. Fetch the service again rather than keep the reference.
template <class T, class Get>
T& Pick(const std::unique_ptr<T>& installed, Get fromHub) {
  if (installed) return *installed;
  // The getter function runs only when there is a current hub, so the lambdas below need no null
  // test.
  if (auto* hub = detail::SimulatorHub::Current()) return fromHub(*hub);
  return None();
}

}  // namespace

namespace Platform {

// The lambda spells out its reference return type. Without it the type would be deduced as the
// interface by value, which does not compile for an abstract class. The getters below do the same.
IClock& Clock() { return Pick<IClock>(I().clock, [](detail::SimulatorHub& h) -> IClock& { return h.clock(); }); }
IMediationAds& MediationAds() {
  return Pick<IMediationAds>(I().mediation, [](detail::SimulatorHub& h) -> IMediationAds& { return h.mediation(); });
}
IAdMob& AdMob() { return Pick<IAdMob>(I().admob, [](detail::SimulatorHub& h) -> IAdMob& { return h.admob(); }); }
IRemoteConfig& RemoteConfig() {
  return Pick<IRemoteConfig>(I().remote, [](detail::SimulatorHub& h) -> IRemoteConfig& { return h.remoteConfig(); });
}
IAnalytics& Analytics() {
  return Pick<IAnalytics>(I().analytics, [](detail::SimulatorHub& h) -> IAnalytics& { return h.analytics(); });
}
IAttribution& Attribution() {
  return Pick<IAttribution>(I().attribution, [](detail::SimulatorHub& h) -> IAttribution& { return h.attribution(); });
}
ILocalNotifications& Notifications() {
  return Pick<ILocalNotifications>(I().notifications,
                                   [](detail::SimulatorHub& h) -> ILocalNotifications& { return h.notifications(); });
}
IInAppReview& InAppReview() {
  return Pick<IInAppReview>(I().review, [](detail::SimulatorHub& h) -> IInAppReview& { return h.review(); });
}

void SetClock(std::unique_ptr<IClock> impl) { I().clock = std::move(impl); }
void SetMediationAds(std::unique_ptr<IMediationAds> impl) { I().mediation = std::move(impl); }
void SetAdMob(std::unique_ptr<IAdMob> impl) { I().admob = std::move(impl); }
void SetRemoteConfig(std::unique_ptr<IRemoteConfig> impl) { I().remote = std::move(impl); }
void SetAnalytics(std::unique_ptr<IAnalytics> impl) { I().analytics = std::move(impl); }
void SetAttribution(std::unique_ptr<IAttribution> impl) { I().attribution = std::move(impl); }
void SetNotifications(std::unique_ptr<ILocalNotifications> impl) { I().notifications = std::move(impl); }
void SetInAppReview(std::unique_ptr<IInAppReview> impl) { I().review = std::move(impl); }

}  // namespace Platform

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
    case AdFormat::Banner: return "banner";
    case AdFormat::Mrec: return "mrec";
    case AdFormat::AppOpen: return "appopen";
  }
  // Reached only by a value outside the enumerators, such as an integer cast to AdFormat.
  return "?";
}

// StatusFromName in DesktopRemoteConfig.cpp compares the settings' text with these names, so
// changing one changes what the settings must say. "UnavailableMissing" is found at i = 3; text
// that matches no name becomes UnavailableOther.
const char* DependencyStatusName(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "?";
}

// The values start at -1, so they could not index a table of names as they stand.
const char* NotificationStatusName(NotificationStatus status) {
  switch (status) {
    case NotificationStatus::Unavailable: return "Unavailable";
    case NotificationStatus::Unknown: return "Unknown";
    case NotificationStatus::Scheduled: return "Scheduled";
    case NotificationStatus::Delivered: return "Delivered";
  }
  return "?";
}

}  // namespace mk
