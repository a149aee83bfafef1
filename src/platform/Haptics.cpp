/*
 * Plays haptics by logging them, through one replaceable implementation that starts as the desktop
 * one. PlayHaptic and Vibrate write the trace line first and then forward to whatever is
 * installed, so a fake put in by SetHaptics leaves the same trace.
 */
#include "platform/Haptics.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/Log.h"
#include "engine/Trace.h"

namespace mk {

namespace {

// The presets phones offer (the impact, notification and selection
// families); a name outside them is an authoring slip worth a warning.
constexpr std::array<std::string_view, 9> kPatterns{"selection", "success", "warning", "failure", "light",
                                                    "medium",    "heavy",   "rigid",   "soft"};

class DesktopHaptics : public IHaptics {
 public:
  void PlayPattern(const std::string& name) override {
    // An unknown name is dropped after the warning; PlayHaptic has already traced it by then.
    if (std::find(kPatterns.begin(), kPatterns.end(), name) == kPatterns.end()) {
      log::Warn("[Haptics] unknown pattern \"" + name + "\"");
      return;
    }
    log::Info("[Haptics] pattern \"" + name + "\"");
  }
  void Vibrate() override { log::Info("[Haptics] vibrate"); }
};

std::unique_ptr<IHaptics>& Impl() {
  static std::unique_ptr<IHaptics> impl = std::make_unique<DesktopHaptics>();
  return impl;
}

}  // namespace

namespace Platform {

IHaptics& Haptics() { return *Impl(); }

void SetHaptics(std::unique_ptr<IHaptics> impl) {
  // The old object is destroyed here, so a reference taken earlier from Haptics() must not be used
  // afterwards.
  Impl() = impl ? std::move(impl) : std::make_unique<DesktopHaptics>();
}

void PlayHaptic(const std::string& pattern) {
  if (Trace::On()) Trace::Line("haptic").Str("pattern", pattern);
  Haptics().PlayPattern(pattern);
}

void Vibrate() {
  if (Trace::On()) Trace::Line("haptic").Str("pattern", "vibrate");
  Haptics().Vibrate();
}

}  // namespace Platform
}  // namespace mk
