#pragma once
// One engine's simulators and what they share: the settings, seeded random
// streams, the schedule of due callbacks, the SDK thread and the panels a
// desktop player sees.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/SimulatorSettings.h"
#include "platform/detail/SdkThread.h"

namespace mk {
class IClock;
class IMediationAds;
class IAdMob;
class IRemoteConfig;
class IAnalytics;
class IAttribution;
class ILocalNotifications;
class IInAppReview;
}  // namespace mk

namespace mk::detail {

class AdScreens;

// Random streams, one per service, so one service's rolls never shift another's.
enum class Stream { Mediation = 1, AdMob, RemoteConfig, Review };

class SimulatorHub : public EngineModule {
 public:
  explicit SimulatorHub(Engine& engine);
  ~SimulatorHub() override;

  // The current engine's hub, made on first use; null without an engine.
  static SimulatorHub* Current();
  // Starts afresh with `settings`.
  void Configure(const SimulatorSettings& settings);

  Engine& engine() { return engine_; }
  const SimulatorSettings& settings() const { return settings_; }
  // Run time: the engine's real seconds since it started.
  double Now() const;
  bool Online() const;
  bool interactive() const;

  // At run time Now() + `delay`: `onMain` on the main thread (simulator
  // state), then `onSdk` on the SDK thread (the callbacks the game sees).
  // Callbacks due in the same frame keep the order they were scheduled in.
  void After(double delay, std::function<void()> onMain, std::function<void()> onSdk = {});
  double Uniform(Stream stream, double lo, double hi);
  bool Chance(Stream stream, double p);
  size_t Pick(Stream stream, size_t count);

  // One full-screen advert at a time, whichever SDK shows it.
  bool fullScreenShowing = false;

  AdScreens& screens() { return *screens_; }
  SdkThread& sdkThread() { return sdk_; }

  IClock& clock() { return *clock_; }
  IMediationAds& mediation() { return *mediation_; }
  IAdMob& admob() { return *admob_; }
  IRemoteConfig& remoteConfig() { return *remote_; }
  IAnalytics& analytics() { return *analytics_; }
  IAttribution& attribution() { return *attribution_; }
  ILocalNotifications& notifications() { return *notifications_; }
  IInAppReview& review() { return *review_; }

 private:
  struct Due {
    double at;
    uint64_t order;
    std::function<void()> onMain, onSdk;
  };
  void Build();
  void Frame();
  void Lifecycle();

  Engine& engine_;
  SimulatorSettings settings_;
  std::mt19937_64 streams_[5];
  std::mutex dueMutex_;
  std::vector<Due> due_;
  uint64_t nextOrder_ = 0;
  uint64_t generation_ = 0;  // bumped by Configure: callbacks of the old set are dropped
  size_t nextSpan_ = 0;
  bool inBackground_ = false;
  double backgroundUntil_ = 0;
  bool zoneSet_ = false;
  SdkThread sdk_;
  std::unique_ptr<AdScreens> screens_;
  std::unique_ptr<IClock> clock_;
  std::unique_ptr<IMediationAds> mediation_;
  std::unique_ptr<IAdMob> admob_;
  std::unique_ptr<IRemoteConfig> remote_;
  std::unique_ptr<IAnalytics> analytics_;
  std::unique_ptr<IAttribution> attribution_;
  std::unique_ptr<ILocalNotifications> notifications_;
  std::unique_ptr<IInAppReview> review_;
};

// Makers of the concrete simulators (one .cpp each).
std::unique_ptr<IClock> MakeDesktopClock(SimulatorHub& hub);
std::unique_ptr<IMediationAds> MakeDesktopMediation(SimulatorHub& hub);
std::unique_ptr<IAdMob> MakeDesktopAdMob(SimulatorHub& hub);
std::unique_ptr<IRemoteConfig> MakeDesktopRemoteConfig(SimulatorHub& hub);
std::unique_ptr<IAnalytics> MakeDesktopAnalytics(SimulatorHub& hub);
std::unique_ptr<IAttribution> MakeDesktopAttribution(SimulatorHub& hub);
std::unique_ptr<ILocalNotifications> MakeDesktopNotifications(SimulatorHub& hub);
std::unique_ptr<IInAppReview> MakeDesktopReview(SimulatorHub& hub);

}  // namespace mk::detail
