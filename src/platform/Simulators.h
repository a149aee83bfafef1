#pragma once
// The desktop simulators of the outside services (adverts, remote config,
// analytics, attribution, notifications, review, the device clock). Each
// engine gets its own set, made on first use from the settings file
// (SimulatorSettings.h) and seeded, so a run repeats exactly. Their
// callbacks are due after the settings' latencies in run time and arrive on
// the simulators' SDK thread during the frame's platform-event phase.
#include <cstdint>
#include <optional>

#include "platform/SimulatorSettings.h"

namespace mk {

class Engine;

namespace Simulators {
// --seed: replaces the settings file's seed for every engine made from now on.
void SetSeed(std::optional<uint64_t> seed);
// A window: the player closes adverts and the review dialog. Otherwise they
// close by themselves after their time.
void SetInteractive(bool interactive);
// Makes `engine`'s simulators now (the app does, right after its engine), so
// the device's time zone and the background spans apply from the first frame.
void Install(Engine& engine);
// Current engine: the simulators start afresh with these settings (tests).
void Configure(const SimulatorSettings& settings);
// Current engine's settings; the built-in ones without an engine.
const SimulatorSettings& Settings();
}  // namespace Simulators

}  // namespace mk
