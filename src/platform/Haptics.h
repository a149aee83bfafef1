#pragma once
// Haptic feedback: predefined patterns by name ("success") and the plain
// vibration. The desktop implementation logs what a phone would play; the
// fake records it for tests. Main thread only.
#include <memory>
#include <string>
#include <vector>

namespace mk {

class IHaptics {
 public:
  virtual ~IHaptics() = default;
  // One predefined pattern, with no fallback to a plain vibration and no
  // game-controller rumble.
  virtual void PlayPattern(const std::string& name) = 0;
  // The device's default vibration.
  virtual void Vibrate() = 0;
};

namespace Platform {
IHaptics& Haptics();
// Null restores the desktop implementation.
void SetHaptics(std::unique_ptr<IHaptics> impl);
// What the game calls: the installed haptics, each call a "haptic" line of the trace.
void PlayHaptic(const std::string& pattern);
void Vibrate();
}  // namespace Platform

// Test fake: every call in order, patterns by name and vibrations as "vibrate".
class FakeHaptics : public IHaptics {
 public:
  std::vector<std::string> calls;
  void PlayPattern(const std::string& name) override { calls.push_back(name); }
  void Vibrate() override { calls.push_back("vibrate"); }
};

}  // namespace mk
