/*
 * Checks that a win buzz reaches the device's haptics only when a vibrate manager exists and its
 * switch, if it has one, is on.
 */
#include <gtest/gtest.h>

#include <optional>

#include "AudioManagerTestSupport.h"
#include "audio/VibrateManager.h"
#include "platform/Haptics.h"

namespace mk::test {
namespace {

using VibrateManagerTest = AudioManagerTest;

TEST_F(VibrateManagerTest, AWinVibratesUnlessTheSwitchIsOff) {
  struct Case {
    const char* what;
    bool manager;
    std::optional<bool> switchOn;
    bool vibrates;
  } cases[] = {
      {"no switch in the scene", true, std::nullopt, true},
      {"switch on", true, true, true},
      {"switch off", true, false, false},
      {"no manager", false, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restart();
    auto fake = std::make_unique<FakeHaptics>();
    // Platform takes over the fake, so this plain pointer is kept to read its calls; it is used
    // only until the next SetHaptics.
    FakeHaptics* haptics = fake.get();
    Platform::SetHaptics(std::move(fake));
    if (c.manager) {
      auto* m = Create("VibrateManager")->AddComponent<VibrateManager>();
      if (c.switchOn) m->vibrateToggle = PersistentSwitch("Vibrate", *c.switchOn);
    }
    Frames(1);
    VibrateManager::Haptic();
    EXPECT_EQ(haptics->calls, c.vibrates ? std::vector<std::string>{"success"} : std::vector<std::string>{});
  }
  // Removes the last fake so that it does not outlive this test.
  Platform::SetHaptics(nullptr);
}

}  // namespace
}  // namespace mk::test
