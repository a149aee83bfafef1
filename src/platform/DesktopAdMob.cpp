// The simulated Google Mobile Ads SDK: app-open adverts and backfill
// interstitials, loaded after the settings' latency and shown on the same
// test panel as the mediation adverts (one full-screen advert at a time).
#include <map>

#include "platform/AdServices.h"
#include "platform/detail/AdScreens.h"
#include "platform/detail/SimulatorHub.h"

namespace mk::detail {

namespace {

// Simulates loading and showing of two kinds of advert, with latency, fill, network and revenue
// drawn from the AdMob stream. A load settles its outcome when called, then gives the hub two
// steps: one that updates the maps and one that tells the caller. A show uses the advert up, runs
// its checks and ends in Present, which handles the panel and its closing. Both kinds take their
// ids from one counter, and 0 stands for no advert. The hub's full-screen flag is shared with the
// mediation adverts, so either side can block the other.
class DesktopAdMob final : public IAdMob {
 public:
  explicit DesktopAdMob(SimulatorHub& hub) : hub_(hub) {}

  void Initialize(std::function<void()> done) override { hub_.After(hub_.settings().adsInitLatency, {}, std::move(done)); }

  void LoadAppOpen(const std::string& unit, std::function<void(int, const AdError&)> done) override {
    const AdFormatSettings& f = hub_.settings().appOpen;
    const double latency = hub_.Uniform(Stream::AdMob, f.loadLatencyMin, f.loadLatencyMax);
    const bool online = hub_.Online();
    // Offline the && stops first, so no fill chance is drawn for that load.
    const bool filled = online && hub_.Chance(Stream::AdMob, f.fillRate);
    const int id = filled ? nextId_++ : 0;
    AppOpen ad{unit, Network(), false};
    // Offline the wait is capped at 0.2: a drawn latency of 1.5 becomes 0.2, while 0.1 stays 0.1.
    // The advert is stored in the first step so that an id given to `done` in the second is one
    // ShowAppOpen can find.
    hub_.After(online ? latency : std::min(latency, 0.2), [this, id, ad] {
      if (id) appOpen_[id] = ad;
    }, [done = std::move(done), id, online] {
      if (!done) return;
      if (id) done(id, {});
      else if (!online) done(0, {AdMobErrorCode::NetworkError, "Network error."});
      else done(0, {AdMobErrorCode::NoFill, "No fill."});
    });
  }

  void ShowAppOpen(int id, AppOpenEvents events) override {
    // Shared because the lambdas below run after this call has returned and need the same
    // handlers.
    auto shared = std::make_shared<AppOpenEvents>(std::move(events));
    auto fail = [this, shared](int code, const char* message) {
      hub_.After(0, {}, [shared, code, message] {
        if (shared->failedToPresent) shared->failedToPresent({code, message});
      });
    };
    auto it = appOpen_.find(id);
    if (it == appOpen_.end() || it->second.used) return fail(AdMobErrorCode::AlreadyUsed, "The ad has already been shown or is not loaded.");
    // Set before the remaining checks, so a show that fails below still uses the advert up;
    // another try with the same id reports AlreadyUsed.
    it->second.used = true;
    if (hub_.fullScreenShowing) return fail(AdMobErrorCode::Internal, "Another full-screen ad is showing.");
    const AdFormatSettings& f = hub_.settings().appOpen;
    if (hub_.Chance(Stream::AdMob, f.showFailRate)) return fail(AdMobErrorCode::Internal, "The ad failed to present.");
    const double revenue = hub_.Uniform(Stream::AdMob, f.revenueMin, f.revenueMax);
    // Presented, impression and paid arrive in that order within one hub step. Revenue is passed
    // on in millionths, cut to a whole number: 0.5 becomes 500000.
    Present("App-open advert", "", it->second.network, f, [shared, revenue] {
      if (shared->presented) shared->presented();
      if (shared->impression) shared->impression();
      if (shared->paid) shared->paid("USD", static_cast<int64_t>(revenue * 1e6));
    }, [shared] {
      if (shared->dismissed) shared->dismissed();
    });
    // Must follow Present, whose network argument refers to a string inside this entry.
    appOpen_.erase(id);
  }

  int CreateInterstitial(const std::string& unit, AdMobInterstitialEvents events) override {
    const int id = nextId_++;
    Backfill& b = backfill_[id];
    b.unit = unit;
    // Held by shared_ptr so that callbacks already queued can keep the handlers after
    // DestroyInterstitial erases the entry.
    b.events = std::make_shared<AdMobInterstitialEvents>(std::move(events));
    return id;
  }

  void LoadInterstitial(int id) override {
    auto it = backfill_.find(id);
    // An unknown id is ignored silently, as is a load while one is running. An advert that is
    // already loaded does not block a new load, whose result then overwrites `loaded` and
    // `network`.
    if (it == backfill_.end() || it->second.loading) return;
    it->second.loading = true;
    const AdFormatSettings& f = hub_.settings().backfill;
    const double latency = hub_.Uniform(Stream::AdMob, f.loadLatencyMin, f.loadLatencyMax);
    const bool online = hub_.Online();
    const bool filled = online && hub_.Chance(Stream::AdMob, f.fillRate);
    const std::string network = Network();
    auto events = it->second.events;
    hub_.After(online ? latency : std::min(latency, 0.2), [this, id, filled, network] {
      // Looked up again by id because the advert may have been destroyed during the wait, which
      // would leave an iterator from the call dangling.
      auto b = backfill_.find(id);
      if (b == backfill_.end()) return;
      b->second.loading = false;
      b->second.loaded = filled;
      b->second.network = network;
    }, [this, id, events, filled, online] {
      if (!Alive(id)) return;  // destroyed adverts stay silent
      if (filled) {
        if (events->loaded) events->loaded();
      } else if (events->failedToLoad) {
        events->failedToLoad(online ? AdError{AdMobErrorCode::NoFill, "No fill."}
                                    : AdError{AdMobErrorCode::NetworkError, "Network error."});
      }
    });
  }

  bool IsInterstitialLoaded(int id) override {
    auto it = backfill_.find(id);
    return it != backfill_.end() && it->second.loaded;
  }

  void ShowInterstitial(int id) override {
    auto it = backfill_.find(id);
    if (it == backfill_.end()) return;
    auto events = it->second.events;
    auto fail = [this, id, events](int code, const char* message) {
      hub_.After(0, {}, [this, id, events, code, message] {
        if (Alive(id) && events->failedToShow) events->failedToShow({code, message});
      });
    };
    if (!it->second.loaded) return fail(AdMobErrorCode::Internal, "The interstitial is not ready.");
    // Cleared before the two checks below, so a failed show also costs the advert and a new load
    // is needed.
    it->second.loaded = false;
    if (hub_.fullScreenShowing) return fail(AdMobErrorCode::Internal, "Another full-screen ad is showing.");
    const AdFormatSettings& f = hub_.settings().backfill;
    if (hub_.Chance(Stream::AdMob, f.showFailRate)) return fail(AdMobErrorCode::Internal, "The ad failed to show.");
    Present("Interstitial (backfill)", "", it->second.network, f, {}, [this, id, events] {
      if (Alive(id) && events->closed) events->closed();
    });
  }

  // Callbacks still queued for this id find it gone through Alive and do nothing. An advert
  // destroyed while on the panel stays there until closed; only its `closed` event is dropped.
  void DestroyInterstitial(int id) override {
    std::lock_guard lock(aliveMutex_);
    backfill_.erase(id);
  }

 private:
  struct AppOpen {
    std::string unit, network;
    bool used = false;
  };
  struct Backfill {
    std::string unit, network;
    bool loading = false, loaded = false;
    std::shared_ptr<AdMobInterstitialEvents> events;
  };

  std::string Network() {
    const auto& n = hub_.settings().adNetworks;
    return n.empty() ? "Google AdMob" : n[hub_.Pick(Stream::AdMob, n.size())];
  }

  // Asked from SDK-thread callbacks just before they call a handler; the lock keeps the lookup
  // from overlapping the erase in DestroyInterstitial.
  bool Alive(int id) {
    std::lock_guard lock(aliveMutex_);
    return backfill_.count(id) != 0;
  }

  // On the panel until closed; `shown` and `closed` run on the SDK thread.
  void Present(const char* kind, const std::string& placement, const std::string& network, const AdFormatSettings& f,
               std::function<void()> shown, std::function<void()> closed) {
    hub_.fullScreenShowing = true;
    // Identifies this show. Closing raises the number too, so a second close, or one left over
    // from an earlier show, no longer matches: show 1 closes and makes it 2, the next show is 3,
    // and a late close holding 1 returns without touching the new panel.
    const uint64_t show = ++showSerial_;
    auto close = std::make_shared<std::function<void()>>();
    *close = [this, show, closed] {
      if (show != showSerial_ || !hub_.fullScreenShowing) return;
      ++showSerial_;
      hub_.fullScreenShowing = false;
      hub_.screens().HideFullScreen();
      hub_.After(0, {}, closed);
    };
    AdScreens::FullScreen panel;
    panel.kind = kind;
    panel.placement = placement;
    panel.network = network;
    panel.closeAt = hub_.Now() + f.closeAfter;
    panel.onClose = [close] { (*close)(); };
    hub_.screens().ShowFullScreen(panel);
    if (shown) hub_.After(0, {}, std::move(shown));
    // Without a player to press close, the panel closes itself after the set time, through the
    // same function as the button.
    if (!hub_.interactive()) hub_.After(f.closeAfter, [close] { (*close)(); });
  }

  SimulatorHub& hub_;
  int nextId_ = 1;
  uint64_t showSerial_ = 0;
  std::map<int, AppOpen> appOpen_;
  std::mutex aliveMutex_;
  std::map<int, Backfill> backfill_;
};

}  // namespace

// The advert service keeps a reference to the hub, so the hub must outlive it.
std::unique_ptr<IAdMob> MakeDesktopAdMob(SimulatorHub& hub) { return std::make_unique<DesktopAdMob>(hub); }

}  // namespace mk::detail
