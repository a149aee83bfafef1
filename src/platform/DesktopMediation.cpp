// The simulated mediation SDK: loads fill or fail after the settings'
// latency, shows one full-screen advert at a time on the test panel, pays
// revenue per impression, and keeps banner and MREC views at the bottom.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/Log.h"
#include "platform/AdServices.h"
#include "platform/detail/AdScreens.h"
#include "platform/detail/SimulatorHub.h"

namespace mk::detail {

namespace {

// Simulates full-screen adverts and bottom views on top of the hub's timers and random draws.
// Interstitial and rewarded adverts each have one slot that goes from loading to ready and is
// emptied by a show. Banner and MREC views instead run a cycle of load, wait and reload, guarded
// by a generation number. Outcomes are settled when a load starts; a first hub step then changes
// state, and a second reaches the subscribers through Emit. Full-screen shows depend on the hub's
// shared flag and on a serial number that rejects late timers.
class DesktopMediation final : public IMediationAds {
 public:
  explicit DesktopMediation(SimulatorHub& hub) : hub_(hub) {}

  // Just whether a key was given is kept; its absence is logged by Initialize but does not stop
  // the start.
  void SetSdkKey(const std::string& key) override { hasKey_ = !key.empty(); }

  void Initialize(std::function<void()> initialized) override {
    if (!hasKey_) log::Info("[Simulator] mediation SDK started without an SDK key");
    hub_.After(hub_.settings().adsInitLatency, [this] { initialized_ = true; }, std::move(initialized));
  }

  void RequestAdvertisingId(std::function<void(const std::string&, bool, const std::string&)> done) override {
    char id[64];
    // The last group is the low 48 bits of the seed as 12 hex digits, so the same seed gives the
    // same id: seed 42 ends in 00000000002a.
    std::snprintf(id, sizeof id, "00000000-0000-4000-8000-%012llx",
                  static_cast<unsigned long long>(hub_.settings().seed & 0xffffffffffffull));
    std::string advertisingId = id;
    hub_.After(0.1, {}, [done = std::move(done), advertisingId] {
      if (done) done(advertisingId, false, "");
    });
  }

  std::string UserId() override { return "simulated-user-" + std::to_string(hub_.settings().seed); }

  // Handlers add up and are called in the order they subscribed. The lock is needed because Emit
  // reads the list on the SDK thread.
  void Subscribe(AdFormat format, MediationEvents events) override {
    std::lock_guard lock(listenersMutex_);
    listeners_[Index(format)].push_back(std::move(events));
  }

  bool IsReady(AdFormat format, const std::string&) override { return State(format).ready; }

  void Load(AdFormat format, const std::string& unit) override {
    // State returns the interstitial slot for anything but Rewarded, so without this check a
    // banner load would fill the interstitial.
    if (format != AdFormat::Interstitial && format != AdFormat::Rewarded) return;
    Slot& s = State(format);
    // The SDK ignores a load while one runs or an advert waits.
    if (s.loading || s.ready) return;
    s.loading = true;
    const AdFormatSettings& f = FormatSettings(format);
    const double latency = hub_.Uniform(Stream::Mediation, f.loadLatencyMin, f.loadLatencyMax);
    const bool online = hub_.Online();
    const bool filled = online && hub_.Chance(Stream::Mediation, f.fillRate);
    // Drawn even when the load will fail; the network and revenue are then simply not stored.
    AdInfo info = NewInfo(format, unit);
    // The slot is updated in the first step so that `ready` is already set when `loaded` goes out
    // in the second. A failed load leaves the old info in place but clears `loading`, which lets
    // the caller try again.
    hub_.After(online ? latency : std::min(latency, 0.2), [this, format, filled, info] {
      Slot& slot = State(format);
      slot.loading = false;
      slot.ready = filled;
      if (filled) slot.info = info;
    }, [this, format, unit, filled, online, info] {
      if (filled) Emit(format, [&](const MediationEvents& e) { if (e.loaded) e.loaded(unit, info); });
      else Emit(format, [&](const MediationEvents& e) {
        if (e.loadFailed) e.loadFailed(unit, online ? AdError{MaxErrorCode::NoFill, "No Fill"}
                                                    : AdError{MaxErrorCode::NoNetwork, "No Network"});
      });
    });
  }

  void Show(AdFormat format, const std::string& unit, const std::string& placement) override {
    if (format != AdFormat::Interstitial && format != AdFormat::Rewarded) return;
    Slot& s = State(format);
    // A copy, so the placement belongs to this show and the callbacks below do not depend on the
    // slot, which a later load may overwrite.
    AdInfo info = s.info;
    info.placement = placement;
    auto fail = [this, format, unit, info](int code, const char* message) {
      hub_.After(0, {}, [this, format, unit, info, code, message] {
        Emit(format, [&](const MediationEvents& e) { if (e.displayFailed) e.displayFailed(unit, {code, message}, info); });
      });
    };
    // Checked before `ready` is cleared: an advert refused because another is on screen stays
    // loaded and can be shown later.
    if (hub_.fullScreenShowing) return fail(MaxErrorCode::FullscreenAdAlreadyShowing, "Fullscreen ad already showing");
    if (!s.ready) return fail(MaxErrorCode::FullscreenAdNotReady, "Ad not ready");
    s.ready = false;  // an advert shows once
    const AdFormatSettings& f = FormatSettings(format);
    // The slot is already empty here, so after a display failure the caller has to load again.
    if (hub_.Chance(Stream::Mediation, f.showFailRate)) return fail(MaxErrorCode::AdDisplayFailed, "Ad display failed");

    hub_.fullScreenShowing = true;
    const uint64_t show = ++showSerial_;
    const double now = hub_.Now();
    const bool rewarded = format == AdFormat::Rewarded;
    AdScreens::FullScreen panel;
    panel.kind = rewarded ? "Rewarded video" : "Interstitial";
    panel.placement = placement;
    panel.network = info.networkName;
    // A rewarded video may be closed at once, at the price of the reward; an interstitial has to
    // wait for closeAfter. A rewardAt of -1 goes with adverts that have no reward.
    panel.closeAt = rewarded ? now : now + f.closeAfter;
    panel.rewardAt = rewarded ? now + f.rewardAfter : -1;
    panel.onClose = [this, format, unit, info, show] { Close(format, unit, info, show); };
    panel.onClick = [this, format, unit, info] { Click(format, unit, info); };
    hub_.screens().ShowFullScreen(panel);

    // Two separate passes, so every subscriber hears `displayed` before any hears `revenuePaid`.
    hub_.After(0, {}, [this, format, unit, info] {
      Emit(format, [&](const MediationEvents& e) { if (e.displayed) e.displayed(unit, info); });
      Emit(format, [&](const MediationEvents& e) { if (e.revenuePaid) e.revenuePaid(unit, info); });
    });
    if (rewarded) {
      // Carries the decision from the first step to the second. Shown at 10 with rewardAfter 5 but
      // closed at 12, the check at 15 finds the serial changed, `earned` stays false and no reward
      // is sent.
      auto earned = std::make_shared<bool>(false);
      hub_.After(f.rewardAfter, [this, show, earned] {
        *earned = show == showSerial_ && hub_.fullScreenShowing;
        if (*earned) hub_.screens().RewardEarned();
      }, [this, format, unit, info, earned] {
        if (!*earned) return;
        Emit(format, [&](const MediationEvents& e) { if (e.rewardReceived) e.rewardReceived(unit, info); });
      });
    }
    // Without a player the click and the close are timed: with closeAfter 4 a click, if drawn,
    // comes at 2 and the close at 4. A rewarded video whose closeAfter is shorter than its
    // rewardAfter therefore ends unrewarded.
    if (!hub_.interactive()) {
      if (hub_.Chance(Stream::Mediation, f.clickRate))
        hub_.After(f.closeAfter / 2, [this, format, unit, info, show] {
          if (show == showSerial_ && hub_.fullScreenShowing) Click(format, unit, info);
        });
      hub_.After(f.closeAfter, [this, format, unit, info, show] { Close(format, unit, info, show); });
    }
  }

  void CreateView(AdFormat format, const std::string& unit) override {
    if (format != AdFormat::Banner && format != AdFormat::Mrec) return;
    View& v = ViewOf(format);
    v.created = true;
    v.unit = unit;
    // The new generation makes any load or refresh timer still pending for this view give up its
    // state change, so creating it again does not start a second cycle.
    LoadView(format, ++v.generation);
  }
  void SetViewExtraParameter(AdFormat, const std::string&, const std::string&, const std::string&) override {}
  void SetViewBackgroundColor(AdFormat, const std::string&, uint32_t) override {}
  // Does not redraw; the new placement is used from the next Draw or Impression on.
  void SetViewPlacement(AdFormat format, const std::string&, const std::string& placement) override {
    if (format == AdFormat::Banner || format == AdFormat::Mrec) ViewOf(format).placement = placement;
  }
  void ShowView(AdFormat format, const std::string&) override {
    if (format != AdFormat::Banner && format != AdFormat::Mrec) return;
    View& v = ViewOf(format);
    // A repeated show returns here, so it neither redraws nor starts another load.
    if (!v.created || v.shown) return;
    v.shown = true;
    Draw(format);
    // The last advert is drawn first and stays up while its replacement loads. Otherwise an advert
    // that filled while hidden has its impression counted now, when it is first seen.
    if (v.stale) {
      v.stale = false;
      LoadView(format, ++v.generation);
    } else if (v.filled && !v.paid) {
      Impression(format);
    }
  }
  // Keeps the advert and lets the refresh timer run on; if that fires while hidden, it marks the
  // view stale.
  void HideView(AdFormat format, const std::string&) override {
    if (format != AdFormat::Banner && format != AdFormat::Mrec) return;
    View& v = ViewOf(format);
    v.shown = false;
    Draw(format);
  }

 private:
  struct Slot {
    bool loading = false, ready = false;
    AdInfo info;
  };
  struct View {
    bool created = false, shown = false, filled = false, paid = false;
    bool stale = false;  // its refresh came while hidden: a new advert when shown again
    std::string unit, placement;
    AdInfo info;
    uint64_t generation = 0;
  };

  static int Index(AdFormat f) { return static_cast<int>(f); }
  Slot& State(AdFormat f) { return f == AdFormat::Rewarded ? rewarded_ : interstitial_; }
  View& ViewOf(AdFormat f) { return f == AdFormat::Mrec ? mrec_ : banner_; }
  const AdFormatSettings& FormatSettings(AdFormat f) const {
    const SimulatorSettings& s = hub_.settings();
    switch (f) {
      case AdFormat::Rewarded: return s.rewarded;
      case AdFormat::Banner: return s.banner;
      case AdFormat::Mrec: return s.mrec;
      default: return s.interstitial;
    }
  }

  // Revenue is fixed at load time, so `loaded` and the later `revenuePaid` report the same amount.
  AdInfo NewInfo(AdFormat format, const std::string& unit) {
    const auto& networks = hub_.settings().adNetworks;
    const AdFormatSettings& f = FormatSettings(format);
    AdInfo info;
    info.adUnitId = unit;
    info.networkName = networks.empty() ? "AppLovin" : networks[hub_.Pick(Stream::Mediation, networks.size())];
    info.revenue = hub_.Uniform(Stream::Mediation, f.revenueMin, f.revenueMax);
    return info;
  }

  // SDK thread. A handler may subscribe more; those hear the next event.
  template <class F>
  void Emit(AdFormat format, F&& call) {
    std::vector<MediationEvents> list;
    {
      // Copied under the lock and called without it: a handler that calls Subscribe would
      // otherwise lock the same mutex twice on one thread.
      std::lock_guard lock(listenersMutex_);
      list = listeners_[Index(format)];
    }
    for (const MediationEvents& e : list) call(e);
  }

  void Close(AdFormat format, const std::string& unit, const AdInfo& info, uint64_t show) {
    // Reached from both the panel and the timer, so just the first close of a show gets through;
    // raising the serial also cancels its pending reward and click.
    if (show != showSerial_ || !hub_.fullScreenShowing) return;
    ++showSerial_;
    hub_.fullScreenShowing = false;
    hub_.screens().HideFullScreen();
    hub_.After(0, {}, [this, format, unit, info] {
      Emit(format, [&](const MediationEvents& e) { if (e.hidden) e.hidden(unit, info); });
    });
  }

  // A click leaves the panel open and is reported without ending the show.
  void Click(AdFormat format, const std::string& unit, const AdInfo& info) {
    hub_.After(0, {}, [this, format, unit, info] {
      Emit(format, [&](const MediationEvents& e) { if (e.clicked) e.clicked(unit, info); });
    });
  }

  void LoadView(AdFormat format, uint64_t generation) {
    const AdFormatSettings& f = FormatSettings(format);
    View& v = ViewOf(format);
    const double latency = hub_.Uniform(Stream::Mediation, f.loadLatencyMin, f.loadLatencyMax);
    const bool online = hub_.Online();
    const bool filled = online && hub_.Chance(Stream::Mediation, f.fillRate);
    AdInfo info = NewInfo(format, v.unit);
    hub_.After(latency, [this, format, generation, filled, info] {
      View& view = ViewOf(format);
      // A newer create or reload has taken over, so this result changes nothing and sets no timer.
      if (view.generation != generation) return;
      // A view that failed keeps its last advert; one that filled shows the new one.
      if (filled) {
        view.filled = true;
        // Each new advert earns its own impression, even if the one before was paid.
        view.paid = false;
        view.info = info;
        view.info.placement = view.placement;
        Draw(format);
        if (view.shown) Impression(format);
      }
      // Views reload by themselves, as the SDK's auto-refresh does.
      const uint64_t next = ++view.generation;
      hub_.After(FormatSettings(format).refreshSeconds, [this, format, next] {
        View& later = ViewOf(format);
        if (later.generation != next) return;
        // The number can be reused because nothing has raised it since. A hidden view stops its
        // cycle here, and ShowView starts it again through `stale`.
        if (later.shown) LoadView(format, next);
        else later.stale = true;
      });
    }, [this, format, generation, filled, online, info] {
      const std::string unit = info.adUnitId;
      if (filled) Emit(format, [&](const MediationEvents& e) { if (e.loaded) e.loaded(unit, info); });
      else Emit(format, [&](const MediationEvents& e) {
        if (e.loadFailed) e.loadFailed(unit, online ? AdError{MaxErrorCode::NoFill, "No Fill"}
                                                    : AdError{MaxErrorCode::NoNetwork, "No Network"});
      });
      (void)generation;
    });
  }

  void Impression(AdFormat format) {
    View& v = ViewOf(format);
    // Set before the event is queued, so hiding and showing the same advert does not pay twice.
    v.paid = true;
    AdInfo info = v.info;
    info.placement = v.placement;
    hub_.After(0, {}, [this, format, info] {
      Emit(format, [&](const MediationEvents& e) { if (e.revenuePaid) e.revenuePaid(info.adUnitId, info); });
    });
  }

  // Nothing appears until the view is both shown and filled, so it can be called after any change
  // to either.
  void Draw(AdFormat format) {
    View& v = ViewOf(format);
    if (format == AdFormat::Banner) hub_.screens().SetBanner(v.shown && v.filled, v.info.networkName);
    else hub_.screens().SetMrec(v.shown && v.filled, v.placement, v.info.networkName);
  }

  SimulatorHub& hub_;
  bool hasKey_ = false;
  bool initialized_ = false;
  Slot interstitial_, rewarded_;
  View banner_, mrec_;
  uint64_t showSerial_ = 0;
  std::mutex listenersMutex_;
  // Indexed by the numeric value of AdFormat, which must stay below 5.
  std::vector<MediationEvents> listeners_[5];
};

}  // namespace

std::unique_ptr<IMediationAds> MakeDesktopMediation(SimulatorHub& hub) { return std::make_unique<DesktopMediation>(hub); }

}  // namespace mk::detail
