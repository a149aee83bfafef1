#pragma once
// The advert SDKs the game talks to: a mediation network (AppLovin MAX:
// interstitial, rewarded, banner and MREC) and Google Mobile Ads (app-open
// adverts and the backfill interstitial). Calls come from the main thread;
// every callback and event arrives later on the SDK's own thread, as the real
// SDKs deliver them, so game code hands them to the main-thread queue before
// touching any state. The desktop simulators and the fakes keep that rule.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace mk {

enum class AdFormat { Interstitial = 0, Rewarded = 1, Banner = 2, Mrec = 3, AppOpen = 4 };
// "interstitial", "rewarded", "banner", "mrec", "appopen"
const char* AdFormatName(AdFormat format);

struct AdInfo {
  std::string adUnitId;
  std::string networkName;  // the network that filled it
  std::string placement;
  double revenue = 0;  // USD
};

struct AdError {
  int code = 0;
  std::string message;
};

// Error codes the way the mediation SDK reports them.
namespace MaxErrorCode {
constexpr int NoFill = 204;
constexpr int NoNetwork = -1009;
constexpr int FullscreenAdAlreadyShowing = -23;
constexpr int FullscreenAdNotReady = -24;
constexpr int AdDisplayFailed = -4205;
}  // namespace MaxErrorCode

// Google Mobile Ads error codes.
namespace AdMobErrorCode {
constexpr int NetworkError = 2;
constexpr int NoFill = 3;
constexpr int AlreadyUsed = 4;
constexpr int Internal = 0;
}  // namespace AdMobErrorCode

// One set of mediation events; empty members are not called.
struct MediationEvents {
  std::function<void(const std::string& adUnitId, const AdInfo&)> loaded;
  std::function<void(const std::string& adUnitId, const AdError&)> loadFailed;
  std::function<void(const std::string& adUnitId, const AdInfo&)> displayed;
  std::function<void(const std::string& adUnitId, const AdError&, const AdInfo&)> displayFailed;
  std::function<void(const std::string& adUnitId, const AdInfo&)> clicked;
  std::function<void(const std::string& adUnitId, const AdInfo&)> hidden;
  std::function<void(const std::string& adUnitId, const AdInfo&)> rewardReceived;
  std::function<void(const std::string& adUnitId, const AdInfo&)> revenuePaid;
};

class IMediationAds {
 public:
  virtual ~IMediationAds() = default;
  // The key is configuration of the build; implementations never log it.
  virtual void SetSdkKey(const std::string& key) = 0;
  virtual void Initialize(std::function<void()> initialized) = 0;
  virtual void RequestAdvertisingId(std::function<void(const std::string& id, bool trackingEnabled,
                                                       const std::string& error)> done) = 0;
  virtual std::string UserId() = 0;
  // Adds handlers for one format. Like the SDK's own events they add up: a
  // second subscription gets every event a second time.
  virtual void Subscribe(AdFormat format, MediationEvents events) = 0;

  // Interstitial and rewarded.
  virtual bool IsReady(AdFormat format, const std::string& adUnitId) = 0;
  virtual void Load(AdFormat format, const std::string& adUnitId) = 0;
  virtual void Show(AdFormat format, const std::string& adUnitId, const std::string& placement) = 0;

  // Banner and MREC views, at the bottom centre of the screen. A view loads
  // when created and is drawn while shown and filled.
  virtual void CreateView(AdFormat format, const std::string& adUnitId) = 0;
  virtual void SetViewExtraParameter(AdFormat format, const std::string& adUnitId, const std::string& key,
                                     const std::string& value) = 0;
  virtual void SetViewBackgroundColor(AdFormat format, const std::string& adUnitId, uint32_t rgba) = 0;
  virtual void SetViewPlacement(AdFormat format, const std::string& adUnitId, const std::string& placement) = 0;
  virtual void ShowView(AdFormat format, const std::string& adUnitId) = 0;
  virtual void HideView(AdFormat format, const std::string& adUnitId) = 0;
};

struct AppOpenEvents {
  std::function<void()> presented;
  std::function<void()> impression;
  std::function<void()> dismissed;
  std::function<void(const AdError&)> failedToPresent;
  std::function<void(const std::string& currency, int64_t valueMicros)> paid;
};

struct AdMobInterstitialEvents {
  std::function<void()> loaded;
  std::function<void(const AdError&)> failedToLoad;
  std::function<void()> closed;
  std::function<void(const AdError&)> failedToShow;
};

class IAdMob {
 public:
  virtual ~IAdMob() = default;
  virtual void Initialize(std::function<void()> done) = 0;
  // A portrait app-open advert; `done` gets its handle (> 0), or 0 and the error.
  virtual void LoadAppOpen(const std::string& adUnitId, std::function<void(int ad, const AdError&)> done) = 0;
  // Shows a loaded app-open advert; its events go to `events`. An advert shows once.
  virtual void ShowAppOpen(int ad, AppOpenEvents events) = 0;
  // A backfill interstitial object (handle > 0) with its events; load, show
  // and destroy it by handle.
  virtual int CreateInterstitial(const std::string& adUnitId, AdMobInterstitialEvents events) = 0;
  virtual void LoadInterstitial(int ad) = 0;
  virtual bool IsInterstitialLoaded(int ad) = 0;
  virtual void ShowInterstitial(int ad) = 0;
  virtual void DestroyInterstitial(int ad) = 0;
};

namespace Platform {
// The installed SDKs; by default the current engine's simulators.
IMediationAds& MediationAds();
IAdMob& AdMob();
// Null goes back to the simulators.
void SetMediationAds(std::unique_ptr<IMediationAds> impl);
void SetAdMob(std::unique_ptr<IAdMob> impl);
}  // namespace Platform

}  // namespace mk
