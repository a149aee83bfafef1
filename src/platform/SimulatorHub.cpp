/*
 * Owns the simulated outside services of one engine and drives them from its frames. Build() seeds
 * the random streams, sets the time zone and creates the services; After() queues delayed
 * callbacks, and Frame() runs those that are due, then updates the advert screens. Configure()
 * swaps the settings, drops the queued work and builds again. The seed and the interactive flag
 * live outside the hub, in P(), so they can be set before a hub exists.
 */
#include "platform/detail/SimulatorHub.h"

#include <algorithm>

#include "engine/Log.h"
#include "platform/AdServices.h"
#include "platform/AnalyticsService.h"
#include "platform/Clock.h"
#include "platform/InAppReview.h"
#include "platform/LocalNotifications.h"
#include "platform/LocalTime.h"
#include "platform/RemoteConfigService.h"
#include "platform/Services.h"
#include "platform/Simulators.h"
#include "platform/detail/AdScreens.h"

namespace mk {

namespace {
struct Process {
  std::optional<uint64_t> seed;
  bool interactive = false;
};
Process& P() {
  static Process p;
  return p;
}
}  // namespace

namespace detail {

SimulatorHub::SimulatorHub(Engine& engine) : engine_(engine) {
  settings_ = LoadSimulatorSettings();
  Build();
  engine_.AddSystem(FramePhase::PlatformEvents, [this] { Frame(); });
}

SimulatorHub::~SimulatorHub() {
  // The zone outlives the hub, so it is given back, but only if this hub set one.
  if (zoneSet_) LocalTime::SetTimeZone("");
}

SimulatorHub* SimulatorHub::Current() { return Engine::CurrentModule<SimulatorHub>(); }

void SimulatorHub::Configure(const SimulatorSettings& settings) {
  settings_ = settings;
  {
    std::lock_guard lock(dueMutex_);
    due_.clear();
  }
  // Tells a Frame() that is running this call from one of its callbacks to drop the due entries it
  // has already taken out of due_.
  ++generation_;
  Build();
}

void SimulatorHub::Build() {
  // A seed from SetSeed() wins over the settings, but it is read only here, so it takes effect at
  // the next Build().
  if (P().seed) settings_.seed = *P().seed;
  // Each stream gets its own seed, so extra draws on one do not shift the values of another.
  for (size_t i = 0; i < std::size(streams_); ++i) streams_[i].seed(settings_.seed * 0x9E3779B97F4A7C15ull + i);
  // The zoneSet_ test matters on a rebuild: new settings without a zone must still replace the
  // zone that earlier ones set.
  if (!settings_.timeZone.empty() || zoneSet_) {
    LocalTime::SetTimeZone(settings_.timeZone);
    zoneSet_ = !settings_.timeZone.empty();
  }
  fullScreenShowing = false;
  nextSpan_ = 0;
  inBackground_ = false;
  std::sort(settings_.background.begin(), settings_.background.end(),
            [](const BackgroundSpan& a, const BackgroundSpan& b) { return a.at < b.at; });
  // Stable, so jumps with equal times keep their order from the settings.
  std::stable_sort(settings_.clockJumps.begin(), settings_.clockJumps.end(),
                   [](const ClockJump& a, const ClockJump& b) { return a.at < b.at; });
  // Panels first: the advert simulators draw on them.
  if (!screens_) screens_ = std::make_unique<AdScreens>(*this);
  screens_->Reset();
  clock_ = MakeDesktopClock(*this);
  mediation_ = MakeDesktopMediation(*this);
  admob_ = MakeDesktopAdMob(*this);
  remote_ = MakeDesktopRemoteConfig(*this);
  analytics_ = MakeDesktopAnalytics(*this);
  attribution_ = MakeDesktopAttribution(*this);
  notifications_ = MakeDesktopNotifications(*this);
  review_ = MakeDesktopReview(*this);
}

double SimulatorHub::Now() const { return engine_.time().unscaledTime; }

bool SimulatorHub::Online() const {
  return Platform::Network().Reachability() != NetworkReachability::NotReachable;
}

bool SimulatorHub::interactive() const { return P().interactive; }

void SimulatorHub::After(double delay, std::function<void()> onMain, std::function<void()> onSdk) {
  // Written as a negation so that NaN becomes 0 as well as negative delays.
  if (!(delay >= 0)) delay = 0;
  std::lock_guard lock(dueMutex_);
  due_.push_back({Now() + delay, nextOrder_++, std::move(onMain), std::move(onSdk)});
}

double SimulatorHub::Uniform(Stream stream, double lo, double hi) {
  if (!(hi > lo)) return lo;
  return std::uniform_real_distribution<double>(lo, hi)(streams_[static_cast<int>(stream)]);
}

bool SimulatorHub::Chance(Stream stream, double p) {
  // Certain outcomes take no draw, so moving a chance from 0.9 to 1 also changes which numbers
  // later calls on this stream get.
  if (p <= 0) return false;
  if (p >= 1) return true;
  return std::uniform_real_distribution<double>(0, 1)(streams_[static_cast<int>(stream)]) < p;
}

size_t SimulatorHub::Pick(Stream stream, size_t count) {
  if (count <= 1) return 0;
  return std::uniform_int_distribution<size_t>(0, count - 1)(streams_[static_cast<int>(stream)]);
}

// Ending a span comes before starting one, so both can happen in one frame. With spans of 5 s at
// 10 and 3 s at 12, the app leaves at 10, returns at 15 and leaves again at once until 18: a late
// span keeps its full length.
void SimulatorHub::Lifecycle() {
  if (interactive()) return;  // a window is minimised by the player
  const double now = Now();
  if (inBackground_ && now >= backgroundUntil_ - 1e-9) {
    inBackground_ = false;
    log::Info("[Simulator] the player comes back to the app");
    engine_.SendApplicationPause(false);
  }
  if (!inBackground_ && nextSpan_ < settings_.background.size() && now >= settings_.background[nextSpan_].at - 1e-9) {
    const BackgroundSpan& span = settings_.background[nextSpan_++];
    inBackground_ = true;
    backgroundUntil_ = now + span.seconds;
    log::Info("[Simulator] the player leaves the app for " + std::to_string(span.seconds) + " s");
    engine_.SendApplicationPause(true);
  }
}

void SimulatorHub::Frame() {
  Lifecycle();
  // Everything due by now, in time order; what these schedule waits for a later frame.
  std::vector<Due> ready;
  {
    // Due entries are moved out under the lock but run after it is released, because a callback
    // may call After(), which takes the same mutex.
    std::lock_guard lock(dueMutex_);
    const double now = Now() + 1e-9;
    auto split = std::stable_partition(due_.begin(), due_.end(), [now](const Due& d) { return d.at > now; });
    ready.assign(std::make_move_iterator(split), std::make_move_iterator(due_.end()));
    due_.erase(split, due_.end());
  }
  std::sort(ready.begin(), ready.end(),
            [](const Due& a, const Due& b) { return a.at != b.at ? a.at < b.at : a.order < b.order; });
  const uint64_t generation = generation_;
  std::vector<std::function<void()>> batch;
  for (Due& d : ready) {
    if (generation_ != generation) break;
    if (d.onMain) d.onMain();
    if (d.onSdk) batch.push_back(std::move(d.onSdk));
  }
  sdk_.Run(batch);
  screens_->Update(Now());
}

}  // namespace detail

namespace Simulators {

void SetSeed(std::optional<uint64_t> seed) { P().seed = seed; }
void SetInteractive(bool interactive) { P().interactive = interactive; }
void Install(Engine& engine) { engine.Module<detail::SimulatorHub>(); }

void Configure(const SimulatorSettings& settings) {
  if (auto* hub = detail::SimulatorHub::Current()) hub->Configure(settings);
  else log::Warn("[Simulator] no engine is running; the settings are not applied");
}

const SimulatorSettings& Settings() {
  // Without a hub, callers see the constructor's defaults; no settings file is read for them.
  static const SimulatorSettings builtIn;
  auto* hub = detail::SimulatorHub::Current();
  return hub ? hub->settings() : builtIn;
}

}  // namespace Simulators
}  // namespace mk
