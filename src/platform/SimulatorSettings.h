#pragma once
// How the desktop simulators of the outside services behave, from one
// settings file: services.json in the data folder, else the shipped default
// content/services/services.json (README "Simulated services" lists every
// key). A value that is missing or wrong keeps its default; each problem is
// one log line naming the file and the key.
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

struct AdFormatSettings {
  double fillRate = 1;  // chance that a load fills
  double loadLatencyMin = 0.5, loadLatencyMax = 1.5;  // seconds until a load answers
  double showFailRate = 0;  // chance that showing a filled advert fails
  // Full-screen adverts: seconds until the close button (a window) or until
  // the advert closes by itself (headless). Rewarded: the reward comes after
  // rewardAfter; a headless close before it is an early close.
  double closeAfter = 5;
  double rewardAfter = 5;
  double revenueMin = 0.001, revenueMax = 0.01;  // USD per impression
  double clickRate = 0;  // headless: chance that the player taps the advert
  double refreshSeconds = 30;  // banner and MREC: a new advert (and revenue) this often while shown
};

struct ClockJump {
  double at = 0;  // seconds of run time
  std::optional<double> by;  // moves the clock by this many seconds (negative: set back)
  std::optional<std::chrono::system_clock::time_point> to;  // or sets it to this instant
};

struct BackgroundSpan {
  double at = 0;       // seconds of run time when the player leaves the app
  double seconds = 1;  // how long the app stays in the background
};

struct SimulatorSettings {
  uint64_t seed = 1;

  double adsInitLatency = 0.5;
  std::vector<std::string> adNetworks{"AppLovin", "Google AdMob", "Meta Audience Network", "Unity Ads"};
  AdFormatSettings interstitial, rewarded, banner, mrec, appOpen, backfill;

  std::map<std::string, std::string> remoteValues;  // served by a successful fetch
  double fetchLatencyMin = 0.3, fetchLatencyMax = 1.0;
  bool fetchFails = false;
  std::string dependencies = "Available";  // a DependencyStatus name

  // shown: the dialog appears; notShown: the store declines quietly;
  // requestError / launchError: that step fails.
  std::string reviewOutcome = "shown";
  double reviewLatency = 0.5;
  double reviewDialogSeconds = 3;  // headless: the dialog closes by itself after this

  std::optional<std::chrono::system_clock::time_point> clockStart;  // else the machine's clock
  std::string timeZone;  // TZ value; empty: the machine's
  std::vector<ClockJump> clockJumps;

  std::vector<BackgroundSpan> background;  // headless: the player leaves the app and comes back

  SimulatorSettings();
};

// Reads settings from JSON text; `where` names the file in problem lines.
// Problems go to `problems` (when given) and to the log as warnings.
SimulatorSettings ParseSimulatorSettings(std::string_view json, const std::string& where,
                                         std::vector<std::string>* problems = nullptr);
// services.json in the data folder, else the shipped default, else built-in values.
SimulatorSettings LoadSimulatorSettings();

}  // namespace mk
