// The desktop simulators of the outside services, driven frame by frame.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "EngineFixture.h"
#include "engine/Paths.h"
#include "engine/ui/Button.h"
#include "platform/AdServices.h"
#include "platform/AnalyticsService.h"
#include "platform/Clock.h"
#include "platform/InAppReview.h"
#include "platform/LocalNotifications.h"
#include "platform/LocalTime.h"
#include "platform/RemoteConfigService.h"
#include "platform/Services.h"
#include "platform/Simulators.h"

namespace mk::test {
namespace {

using namespace std::chrono_literals;

// A file that cannot be opened gives an empty string, so callers see a missing file as empty text.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Each input has one fault and must give exactly one problem that names the file and the key.
// Among the faults are a fill rate above 1, a latency range whose minimum is above its maximum, 30
// February, and a jump with both "by" and "to".
TEST(SimulatorSettings, BadValuesKeepTheirDefaultsWithALineNamingTheKey) {
  struct Case {
    const char* json;
    const char* key;
  } cases[] = {
      {R"({"ads":{"rewarded":{"fillRate":1.5}}})", "ads.rewarded.fillRate"},
      {R"({"ads":{"loadLatency":[2,1]}})", "ads.loadLatency"},
      {R"({"remoteConfig":{"fetchFails":"yes"}})", "remoteConfig.fetchFails"},
      {R"({"review":{"outcome":"maybe"}})", "review.outcome"},
      {R"({"clock":{"start":"2026-02-30T08:00:00"}})", "clock.start"},
      {R"({"clock":{"jumps":[{"at":3,"by":-60,"to":"2026-01-01T00:00:00Z"}]}})", "clock.jumps[0]"},
      {R"({"seed":-4})", "seed"},
      {R"({"clock":{"timeZone":"Mars/Olympus"}})", "clock.timeZone"},
      {R"({"clock":{"timeZone":"../../etc/passwd"}})", "clock.timeZone"},
      {R"({"bogus":1})", "bogus"},
      {R"(not json)", "(file)"},
  };
  const SimulatorSettings defaults;
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    SimulatorSettings s = ParseSimulatorSettings(c.json, "services.json", &problems);
    ASSERT_EQ(problems.size(), 1u) << c.json;
    EXPECT_NE(problems[0].find(std::string("services.json: ") + c.key), std::string::npos) << problems[0];
    // A refused value leaves the default in place and does not get clamped: a fill rate of 1.5
    // does not become 1.
    EXPECT_EQ(s.rewarded.fillRate, defaults.rewarded.fillRate);
    EXPECT_EQ(s.reviewOutcome, defaults.reviewOutcome);
    EXPECT_FALSE(s.clockStart.has_value());
    EXPECT_TRUE(s.clockJumps.empty());
    EXPECT_TRUE(s.timeZone.empty());
  }
}

TEST(SimulatorSettings, ValuesAreReadAndFormatsOverrideTheSharedAdvertKeys) {
  std::vector<std::string> problems;
  SimulatorSettings s = ParseSimulatorSettings(R"({
    "seed": 7,
    "ads": {"fillRate": 0.5, "loadLatency": 2, "rewarded": {"fillRate": 0, "rewardAfter": 4}},
    "remoteConfig": {"values": {"time_show_ad": "abc", "n": 60, "b": true}, "fetchFails": true},
    "clock": {"start": "2026-03-09T21:00:00Z", "jumps": [{"at": 10, "by": -3600}]}
  })", "f", &problems);
  // The text after << is evaluated only when the check fails, so problems[0] is read only if there
  // is one.
  EXPECT_TRUE(problems.empty()) << problems[0];
  EXPECT_EQ(s.seed, 7u);
  // A key directly under "ads" reaches each format that does not set its own. Interstitial takes
  // 0.5, while rewarded keeps its own 0 and still shares the latency; the single number 2 sets
  // both ends of the range.
  EXPECT_EQ(s.interstitial.fillRate, 0.5);
  EXPECT_EQ(s.interstitial.loadLatencyMin, 2);
  EXPECT_EQ(s.interstitial.loadLatencyMax, 2);
  EXPECT_EQ(s.rewarded.fillRate, 0);
  EXPECT_EQ(s.rewarded.loadLatencyMin, 2);
  EXPECT_EQ(s.rewarded.rewardAfter, 4);
  // Remote values are held as strings whatever their JSON type, so 60 becomes "60" and true
  // becomes "true".
  EXPECT_EQ(s.remoteValues.at("time_show_ad"), "abc");
  EXPECT_EQ(s.remoteValues.at("n"), "60");
  EXPECT_EQ(s.remoteValues.at("b"), "true");
  EXPECT_TRUE(s.fetchFails);
  ASSERT_TRUE(s.clockStart);
  EXPECT_EQ(LocalTime::UtcIso(*s.clockStart), "2026-03-09T21:00:00.000Z");
  ASSERT_EQ(s.clockJumps.size(), 1u);
  EXPECT_EQ(*s.clockJumps[0].by, -3600);
}

TEST(SimulatorSettings, TheShippedDefaultReadsWithoutAProblem) {
  std::vector<std::string> problems;
  // MAKEOVER_SOURCE_DIR must be set in the environment of the test run, as the path to the shipped
  // file is built from it.
  const std::string path = std::string(std::getenv("MAKEOVER_SOURCE_DIR")) + "/content/services/services.json";
  std::string text = ReadAll(path);
  ASSERT_FALSE(text.empty()) << path;
  SimulatorSettings s = ParseSimulatorSettings(text, path, &problems);
  EXPECT_TRUE(problems.empty()) << problems[0];
  EXPECT_EQ(s.remoteValues.at("time_show_ad"), "30");
}

struct ZoneCase {
  const char* zone;
  const char* now;
  int days;
  const char* expected;
};

// The result is a wall-clock time on a calendar day, not a number of hours added. From 22:00 in
// Berlin on 28 March to 08:00 the next day is nine hours, because the clocks go forward that
// night, and the offset changes from +01:00 to +02:00.
TEST(LocalTime, DayPlusKeepsTheLocalHourAcrossDaylightSavingChanges) {
  const ZoneCase cases[] = {
      // A Monday night: tomorrow, in three days and in seven days at 08:00.
      {"Europe/Berlin", "2026-03-09T22:00:00", 1, "2026-03-10T08:00:00+01:00"},
      {"Europe/Berlin", "2026-03-09T22:00:00", 7, "2026-03-16T08:00:00+01:00"},
      // Clocks go forward on 29 March and back on 25 October.
      {"Europe/Berlin", "2026-03-28T22:00:00", 1, "2026-03-29T08:00:00+02:00"},
      {"Europe/Berlin", "2026-10-24T23:30:00", 3, "2026-10-27T08:00:00+01:00"},
      {"America/New_York", "2026-11-01T00:30:00", 0, "2026-11-01T08:00:00-05:00"},
      {"UTC", "2026-12-31T23:59:59", 1, "2027-01-01T08:00:00+00:00"},
  };
  for (const ZoneCase& c : cases) {
    // Set before ParseIso, because a time without an offset is read in this zone. 23:30 on 24
    // October plus three days is the 27th only if it is local time; read as UTC it would already
    // be the 25th in Berlin.
    LocalTime::SetTimeZone(c.zone);
    auto now = LocalTime::ParseIso(c.now);
    ASSERT_TRUE(now) << c.now;
    EXPECT_EQ(LocalTime::LocalIso(LocalTime::LocalDayPlus(*now, c.days, 8, 0)), c.expected) << c.zone << " " << c.now;
  }
  // The zone belongs to the process and not to this test, so it must not stay at the last case.
  LocalTime::SetTimeZone("");
}

// Services on a fresh engine with the given settings.
class SimulatorTest : public EngineTest {
 protected:
  void SetUp() override {
    Paths::SetDataDir(Temp().string());
    Platform::SetNetwork(std::make_unique<FakeNetwork>());
  }
  void TearDown() override {
    Platform::SetNetwork(nullptr);
    Paths::SetDataDir("");
  }
  // May be called again within a test to stand for a new start. References to services have to be
  // taken after it, as the remote config test does with its pointer.
  void Use(SimulatorSettings s) { Simulators::Configure(s); }
  // Loads always succeed and take one second, so a test can wait 1.1 seconds and count on the
  // advert being ready. Tests then change only the value they are about.
  static SimulatorSettings Quick() {
    SimulatorSettings s;
    for (AdFormatSettings* f : {&s.interstitial, &s.rewarded, &s.banner, &s.mrec, &s.appOpen, &s.backfill}) {
      f->fillRate = 1;
      f->loadLatencyMin = f->loadLatencyMax = 1;
    }
    s.adsInitLatency = 0.5;
    return s;
  }
  // Records a callback and whether it came on the thread that built the fixture, which is the one
  // running the test.
  void Note(std::string what) {
    calls.push_back(std::move(what));
    if (std::this_thread::get_id() == mainThread) onMain = true;
  }
  std::vector<std::string> calls;
  bool onMain = false;
  std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(SimulatorTest, DeviceClockStartsWhereToldAndJumps) {
  SimulatorSettings s;
  s.clockStart = *LocalTime::ParseIso("2026-03-09T21:00:00Z");
  // Jump times are seconds since the start. The first moves the clock by an amount, the second
  // sets it to a given moment, and each leaves the other field empty.
  s.clockJumps.push_back({2, -3600.0, std::nullopt});
  s.clockJumps.push_back({4, std::nullopt, *LocalTime::ParseIso("2027-01-01T00:00:00Z")});
  Use(s);
  Seconds(1);
  EXPECT_EQ(LocalTime::UtcIso(Platform::Clock().Now()).substr(0, 19), "2026-03-09T21:00:01");
  Seconds(2);  // set back one hour at 2 s
  // Three seconds in, 21:00:03 less the hour is 20:00:03.
  EXPECT_EQ(LocalTime::UtcIso(Platform::Clock().Now()).substr(0, 19), "2026-03-09T20:00:03");
  Seconds(2);
  // Five seconds in, one second after the jump at 4, so the clock runs on from the new time. The
  // cut to 19 characters drops the milliseconds and the Z.
  EXPECT_EQ(LocalTime::UtcIso(Platform::Clock().Now()).substr(0, 19), "2027-01-01T00:00:01");
}

TEST_F(SimulatorTest, RewardedVideoLoadsShowsRewardsAndClosesWithCallbacksOffTheMainThread) {
  SimulatorSettings s = Quick();
  s.rewarded.rewardAfter = 2;
  s.rewarded.closeAfter = 3;
  Use(s);
  IMediationAds& ads = Platform::MediationAds();
  MediationEvents e;
  e.loaded = [this](const std::string& unit, const AdInfo&) { Note("loaded " + unit); };
  e.displayed = [this](const std::string&, const AdInfo& i) { Note("displayed " + i.placement); };
  e.revenuePaid = [this](const std::string&, const AdInfo& i) { Note(i.revenue > 0 ? "revenue" : "no revenue"); };
  e.rewardReceived = [this](const std::string&, const AdInfo&) { Note("reward"); };
  e.hidden = [this](const std::string&, const AdInfo&) { Note("hidden"); };
  ads.Subscribe(AdFormat::Rewarded, e);
  ads.Load(AdFormat::Rewarded, "unit-r");
  // Just short of the one-second load; the next 0.2 seconds take it past.
  Seconds(0.9);
  EXPECT_TRUE(calls.empty());
  Seconds(0.2);
  EXPECT_EQ(calls, std::vector<std::string>{"loaded unit-r"});
  EXPECT_TRUE(ads.IsReady(AdFormat::Rewarded, "unit-r"));
  ads.Show(AdFormat::Rewarded, "unit-r", "level_3");
  Frames(1);
  // The display and its revenue both arrive within a frame of Show, which with the load makes
  // three.
  EXPECT_EQ(calls.size(), 3u);
  Seconds(2);
  EXPECT_EQ(calls.back(), "reward");
  // The advert has now been up for a little over 3 seconds, past closeAfter, so it closes by
  // itself with the reward already given.
  Seconds(1.1);
  EXPECT_EQ(calls, (std::vector<std::string>{"loaded unit-r", "displayed level_3", "revenue", "reward", "hidden"}));
  // Handlers run on another thread, as they may with a real SDK, so game code must not touch the
  // scene from them directly.
  EXPECT_FALSE(onMain);
  // Showing uses up the load; the unit needs a new one before it can be shown again.
  EXPECT_FALSE(ads.IsReady(AdFormat::Rewarded, "unit-r"));
}

TEST_F(SimulatorTest, ClosedBeforeTheRewardGivesNothing) {
  SimulatorSettings s = Quick();
  // The advert closes at 2 seconds, before the reward is due at 5. The wait of 8 seconds goes past
  // both, so a late reward would be caught.
  s.rewarded.rewardAfter = 5;
  s.rewarded.closeAfter = 2;
  Use(s);
  IMediationAds& ads = Platform::MediationAds();
  MediationEvents e;
  e.rewardReceived = [this](const std::string&, const AdInfo&) { Note("reward"); };
  e.hidden = [this](const std::string&, const AdInfo&) { Note("hidden"); };
  ads.Subscribe(AdFormat::Rewarded, e);
  ads.Load(AdFormat::Rewarded, "r");
  Seconds(1.1);
  ads.Show(AdFormat::Rewarded, "r", "p");
  Seconds(8);
  EXPECT_EQ(calls, std::vector<std::string>{"hidden"});
}

TEST_F(SimulatorTest, LoadsFailWithTheSdksCodes) {
  struct Case {
    double fill;
    bool offline;
    int code;
  } cases[] = {{0, false, MaxErrorCode::NoFill}, {1, true, MaxErrorCode::NoNetwork}};
  for (const Case& c : cases) {
    SimulatorSettings s = Quick();
    s.interstitial.fillRate = c.fill;
    Use(s);
    Platform::SetOffline(c.offline);
    int code = 0;
    MediationEvents e;
    e.loadFailed = [&code](const std::string&, const AdError& err) { code = err.code; };
    Platform::MediationAds().Subscribe(AdFormat::Interstitial, e);
    Platform::MediationAds().Load(AdFormat::Interstitial, "i");
    Seconds(1.1);
    // Back online before the check, so that the next case and later tests do not start offline.
    Platform::SetOffline(false);
    EXPECT_EQ(code, c.code);
  }
}

TEST_F(SimulatorTest, OnlyOneFullScreenAdvertAtATime) {
  Use(Quick());
  IMediationAds& ads = Platform::MediationAds();
  int failures = 0;
  MediationEvents e;
  // One handler serves both formats, so the count would also show a wrong failure of the first
  // advert.
  e.displayFailed = [&failures](const std::string&, const AdError& err, const AdInfo&) {
    EXPECT_EQ(err.code, MaxErrorCode::FullscreenAdAlreadyShowing);
    ++failures;
  };
  ads.Subscribe(AdFormat::Interstitial, e);
  ads.Subscribe(AdFormat::Rewarded, e);
  ads.Load(AdFormat::Interstitial, "i");
  ads.Load(AdFormat::Rewarded, "r");
  Seconds(1.1);
  ads.Show(AdFormat::Interstitial, "i", "ingame");
  // Asked for with no frame in between: the first advert must hold the screen from the moment Show
  // is called.
  ads.Show(AdFormat::Rewarded, "r", "level_1");
  Frames(1);
  EXPECT_EQ(failures, 1);
}

TEST_F(SimulatorTest, InAWindowThePlayerClosesTheAdvertOnceItsCloseButtonShows) {
  // With this on, an advert waits for a tap on Close and does not close by its own timer. The
  // switch is not part of the settings given to Use, so the test turns it off again at its end.
  Simulators::SetInteractive(true);
  Use(Quick());
  IMediationAds& ads = Platform::MediationAds();
  MediationEvents e;
  e.hidden = [this](const std::string&, const AdInfo&) { Note("hidden"); };
  ads.Subscribe(AdFormat::Interstitial, e);
  ads.Load(AdFormat::Interstitial, "i");
  Seconds(1.1);
  ads.Show(AdFormat::Interstitial, "i", "ingame");
  Frames(1);
  GameObject* panel = scene().Find("SimulatedServices/FullScreenAdvert");
  GameObject* close = scene().Find("SimulatedServices/FullScreenAdvert/Close");
  ASSERT_TRUE(panel && close);
  EXPECT_TRUE(panel->activeSelf());
  // The close button is hidden at first; after the wait below it must be there to press.
  EXPECT_FALSE(close->activeSelf());
  Seconds(10);  // it stays until the player closes it
  EXPECT_TRUE(calls.empty());
  ASSERT_TRUE(close->activeSelf());
  close->GetComponent<Button>()->Press();
  Frames(1);
  EXPECT_EQ(calls, std::vector<std::string>{"hidden"});
  EXPECT_FALSE(panel->activeSelf());
  Simulators::SetInteractive(false);
}

TEST_F(SimulatorTest, AnalyticsAndAttributionLinesKeepTheParameterOrder) {
  SimulatorSettings s;
  // No frame runs before the events are sent, so the clock still shows the start and both lines
  // carry its .250 exactly.
  s.clockStart = *LocalTime::ParseIso("2026-03-09T21:00:00.250Z");
  Use(s);
  Platform::Analytics().LogEvent("level_pass", {{"level", std::string("5")}, {"timeplayed", int64_t{42}}});
  Platform::Attribution().SendEvent("af_level_achieved", {{"level", "5"}});
  // Parameters are written as a list of pairs, which keeps their order; the keys of a JSON object
  // have none. The text "5" stays a string and 42 stays a number.
  EXPECT_EQ(ReadAll(Paths::Data("analytics.jsonl")),
            R"({"name":"level_pass","params":[["level","5"],["timeplayed",42]],"wall":"2026-03-09T21:00:00.250Z"})"
            "\n");
  EXPECT_EQ(ReadAll(Paths::Data("attribution.jsonl")),
            R"({"name":"af_level_achieved","params":[["level","5"]],"wall":"2026-03-09T21:00:00.250Z"})"
            "\n");
}

TEST_F(SimulatorTest, RemoteConfigServesFetchedValuesOnceActivatedAndKeepsThemForTheNextStart) {
  SimulatorSettings s;
  s.fetchLatencyMin = s.fetchLatencyMax = 0.5;
  s.remoteValues = {{"time_show_ad", "60"}};
  Use(s);
  // A pointer and not a reference, because it has to be aimed at the new service after the second
  // Use.
  IRemoteConfig* rc = &Platform::RemoteConfig();
  rc->SetDefaults({{"time_show_ad", 30}, {"rating_config", 0}});
  bool fetched = false;
  rc->Fetch(0, [&] { fetched = true; });
  EXPECT_EQ(rc->LastFetchStatus(), FetchStatus::Pending);
  Seconds(0.6);
  ASSERT_TRUE(fetched);
  EXPECT_EQ(rc->LastFetchStatus(), FetchStatus::Success);
  // Fetched values wait apart until Activate, so the default still answers here. Afterwards a
  // fetched value hides the default, and a key that was not fetched, such as "rating_config",
  // keeps its own.
  EXPECT_EQ(rc->GetString("time_show_ad"), "30");  // not active yet
  rc->Activate({});
  Seconds(0.1);
  EXPECT_EQ(rc->GetString("time_show_ad"), "60");
  EXPECT_EQ(rc->GetString("rating_config"), "0");
  EXPECT_EQ(rc->GetString("unknown"), "");

  s.fetchFails = true;
  Use(s);  // a new start: the activated set is still there
  rc = &Platform::RemoteConfig();
  // Nothing has been fetched and no defaults are set since the new start, so "60" can only come
  // from the kept set.
  EXPECT_EQ(rc->GetString("time_show_ad"), "60");
  fetched = false;
  rc->Fetch(0, [&] { fetched = true; });
  Seconds(0.6);
  // The callback also runs when the fetch fails; only the status tells the two apart.
  EXPECT_TRUE(fetched);
  EXPECT_EQ(rc->LastFetchStatus(), FetchStatus::Failure);
}

TEST_F(SimulatorTest, NotificationsAreKeptInTheScheduleFileAndDeliveredByTheClock) {
  SimulatorSettings s;
  s.timeZone = "Europe/Berlin";
  s.clockStart = *LocalTime::ParseIso("2026-03-09T22:00:00+01:00");
  Use(s);
  ILocalNotifications& n = Platform::Notifications();
  // Until Initialize is called there is no status to give for any id. Afterwards an id that was
  // never sent is Unknown.
  EXPECT_EQ(n.Status(10001), NotificationStatus::Unavailable);
  n.Initialize();
  n.RegisterChannel({"LocalPush", "Default Channel", "Generic notifications"});
  EXPECT_EQ(n.Status(10001), NotificationStatus::Unknown);
  LocalNotification note{"Makeover", "hello", "icon_0", "icon_1", Platform::Clock().Now() + 2s};
  n.SendWithExplicitId(note, "LocalPush", 10001);
  // The channel must be registered first. This one is dropped: its status stays Unknown and the
  // file holds a single entry.
  n.SendWithExplicitId(note, "Elsewhere", 10002);  // no such channel
  EXPECT_EQ(n.Status(10001), NotificationStatus::Scheduled);
  EXPECT_EQ(n.Status(10002), NotificationStatus::Unknown);
  auto file = nlohmann::json::parse(ReadAll(Paths::Data("notifications.json")));
  ASSERT_EQ(file.size(), 1u);
  EXPECT_EQ(file[0]["id"], 10001);
  // The start plus two seconds, written with the Berlin offset, which in early March is still
  // +01:00.
  EXPECT_EQ(file[0]["fireTime"], "2026-03-09T22:00:02+01:00");
  Seconds(2.1);
  EXPECT_EQ(n.Status(10001), NotificationStatus::Delivered);
  n.CancelAll();
  // Cancelling also forgets a notification that was already delivered, and leaves an empty list in
  // the file.
  EXPECT_EQ(n.Status(10001), NotificationStatus::Unknown);
  EXPECT_EQ(nlohmann::json::parse(ReadAll(Paths::Data("notifications.json"))).size(), 0u);
}

TEST_F(SimulatorTest, ReviewOutcomes) {
  struct Case {
    const char* outcome;
    int ticket;  // > 0: a ticket
    bool dialog;
  } cases[] = {{"shown", 1, true}, {"notShown", 1, false}, {"requestError", 0, false}};
  for (const Case& c : cases) {
    SimulatorSettings s;
    s.reviewOutcome = c.outcome;
    s.reviewLatency = 0.5;
    s.reviewDialogSeconds = 2;
    Use(s);
    auto client = Platform::InAppReview().CreateClient();
    int ticket = -1, error = -1;
    bool done = false;
    // A ticket above 0 comes with error 0. A failed request gives no ticket and an error, and then
    // there is nothing to launch.
    client->RequestReviewFlow([&](int t, int e) {
      ticket = t;
      error = e;
    });
    Seconds(0.6);
    EXPECT_EQ(ticket > 0, c.ticket > 0) << c.outcome;
    EXPECT_EQ(error == 0, c.ticket > 0) << c.outcome;
    if (ticket <= 0) continue;
    client->LaunchReviewFlow(ticket, [&] { done = true; });
    Seconds(1);
    // One second after the launch "shown" is still up for its 2 seconds, while "notShown" has
    // already finished. Both end with the same callback, so the caller learns that the flow is
    // over but not whether a dialog appeared.
    EXPECT_EQ(done, !c.dialog) << c.outcome;  // a dialog stays up for its time
    Seconds(2);
    EXPECT_TRUE(done) << c.outcome;
  }
}

}  // namespace
}  // namespace mk::test
