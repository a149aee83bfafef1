/*
 * Checks the haptics service behind Platform: the desktop one writes a log line for each call, and
 * a fake put in its place records the calls instead. The installed service is shared by the whole
 * process, so each test sets the one it needs.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "platform/Haptics.h"

namespace mk::test {
namespace {

TEST(Haptics, DesktopLogsWhatAPhoneWouldPlay) {
  Platform::SetHaptics(nullptr);
  struct Case {
    void (*call)();
    const char* line;
    log::Level level;
  } cases[] = {
      {[] { Platform::Haptics().PlayPattern("success"); }, "[Haptics] pattern \"success\"", log::Level::Info},
      {[] { Platform::Haptics().Vibrate(); }, "[Haptics] vibrate", log::Level::Info},
      {[] { Platform::Haptics().PlayPattern("sucess"); }, "[Haptics] unknown pattern \"sucess\"", log::Level::Warning},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case lets it demand exactly one line. A pattern name that is not
    // known gives a warning in place of the info line.
    log::Capture logs;
    c.call();
    ASSERT_EQ(logs.lines().size(), 1u) << c.line;
    EXPECT_EQ(logs.lines()[0].text, c.line);
    EXPECT_EQ(logs.lines()[0].level, c.level);
  }
}

TEST(Haptics, AnInstalledFakeRecordsCallsInOrderUntilReplaced) {
  auto fake = std::make_unique<FakeHaptics>();
  // Taken before the move, since Platform owns the fake afterwards. The pointer may be used only
  // until SetHaptics replaces the fake below.
  FakeHaptics* seen = fake.get();
  Platform::SetHaptics(std::move(fake));
  log::Capture logs;
  Platform::Haptics().PlayPattern("success");
  Platform::Haptics().Vibrate();
  Platform::Haptics().PlayPattern("success");
  EXPECT_EQ(seen->calls, (std::vector<std::string>{"success", "vibrate", "success"}));
  EXPECT_TRUE(logs.lines().empty());
  Platform::SetHaptics(nullptr);  // back to the desktop one
  Platform::Haptics().Vibrate();
  EXPECT_TRUE(logs.Contains("[Haptics] vibrate"));
}

}  // namespace
}  // namespace mk::test
