// The remote-configuration bootstrap: defaults, fetch, each value into the
// game configuration on its own, what is kept for the next start.
#include "ServiceTestSupport.h"

namespace mk::test {
namespace {

class RemoteConfigTest : public ServiceTest {
 protected:
  // Installed before any LoadData, so every data manager in these tests starts with it. The base
  // class takes it out again.
  RemoteConfigTest() { FirebaseManager::InstallBootstrap(); }
  // The background count is static and would otherwise carry over into later tests.
  ~RemoteConfigTest() override { FirebaseManager::SetBackgroundCount(-1); }

  // Starts the game and lets the bootstrap finish; counts LoadFirebaseDone.
  void Start() {
    LoadData();
    done = EventDispatcher::Instance()->RegisterListener(
        EventID::LoadFirebaseDone, EventCallback::Custom(nullptr, "count", [this](const EventParam&) { ++posts; }));
    // Covers the 0.5 s fetch and the applying of its values.
    Seconds(1.5);
  }
  // A member, so the listener outlives Start and is replaced on the next one.
  EventConnection done;
  int posts = 0;
};

TEST_F(RemoteConfigTest, EachValueIsParsedOnItsOwnAndABadOneKeepsTheCurrentValue) {
  // The values are raw text, as a server sends them. Blanks around a number are accepted and an
  // empty text counts as not set, both without a warning. For a switch, "2" is a valid number but
  // not 1, so it reads as false; "yes" and "1.0" are not whole numbers and warn. 99999999999 does
  // not fit an int. Numbers out of range are clamped with a warning: -5 to 0, and background 7 to
  // 3.
  struct Case {
    std::map<std::string, std::string> values;
    int timeShowAd;
    bool rate, aoa, switchApp;
    int background;
    int warnings;
  } cases[] = {
      {{}, 30, false, true, true, 0, 0},  // the server sets nothing: the defaults
      {{{"time_show_ad", "60"}, {"rating_config", "1"}, {"is_show_aoa", "0"}, {"background_ingame", "2"}},
       60, true, false, true, 2, 0},
      {{{"time_show_ad", " 45 "}, {"is_switch_app", "2"}}, 45, false, true, false, 0, 0},
      {{{"time_show_ad", ""}, {"background_ingame", ""}}, 30, false, true, true, 0, 0},
      // Bad values: each keeps its current value, the rest still apply.
      {{{"time_show_ad", "abc"}, {"rating_config", "1"}}, 30, true, true, true, 0, 1},
      {{{"time_show_ad", "60s"}, {"is_show_aoa", "yes"}, {"is_switch_app", "0"}}, 30, false, true, false, 0, 2},
      {{{"time_show_ad", "99999999999"}, {"rating_config", "1.0"}}, 30, false, true, true, 0, 2},
      {{{"time_show_ad", "-5"}}, 0, false, true, true, 0, 1},  // no negative interval
      {{{"background_ingame", "7"}}, 30, false, true, true, 3, 1},  // four backgrounds
      {{{"background_ingame", "-1"}}, 30, false, true, true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.values));
    engine = std::make_unique<Engine>();
    // The pointer difference is the index of the case. Each case gets its own folder, because the
    // app-open switch and the background are remembered and would otherwise become the next case's
    // starting values.
    Paths::SetDataDir((Temp() / std::to_string(&c - cases)).string());
    Preferences::ResetForTests();
    // Makes 0 to 3 the valid backgrounds.
    FirebaseManager::SetBackgroundCount(4);
    settings.remoteValues = c.values;
    logs.Clear();
    posts = 0;
    Start();
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(Config().timePlayToShowAds, c.timeShowAd);
    EXPECT_EQ(Config().isShowRate, c.rate);
    EXPECT_EQ(Config().isShowAOA, c.aoa);
    EXPECT_EQ(Config().isSwitchApp, c.switchApp);
    EXPECT_EQ(Config().backgroundImage, c.background);
    // Counts warnings only; the normal lines that report the values share this prefix.
    EXPECT_EQ(logs.Count("[FireBase] ", log::Level::Warning), c.warnings);
    EXPECT_EQ(Preferences::Get().GetString("is_show_aoa"), c.aoa ? "1" : "0");
    // The fallback -9 tells a missing entry from a stored 0.
    EXPECT_EQ(Preferences::Get().GetInt("background_image", -9), c.background);
    EXPECT_TRUE(logs.Contains("[FireBase] TimeShowAds: " + std::to_string(c.timeShowAd)));
    EXPECT_TRUE(logs.Contains(std::string("[FireBase] isShowAOA: ") + (c.aoa ? "True" : "False")));
  }
}

TEST_F(RemoteConfigTest, WithoutNetworkTheDefaultsApplyAndTheEndIsStillAnnounced) {
  Platform::SetOffline(true);
  // A value differing from the default, so that applying it by mistake would show up.
  settings.remoteValues = {{"time_show_ad", "60"}};
  Start();
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(Config().timePlayToShowAds, 30);
  EXPECT_EQ(Config().timePlayToShowAdsLong, 45);
  EXPECT_FALSE(Config().isShowRate);
  EXPECT_TRUE(Config().isShowAOA);
  EXPECT_TRUE(Config().isSwitchApp);
  EXPECT_FALSE(DataManager::Instance()->IsSetupRemoteConfig());
  // Readiness comes from the dependency check, not from the fetch, which is why it holds offline
  // too.
  EXPECT_TRUE(FirebaseManager::Instance()->firebaseIsReady);
}

TEST_F(RemoteConfigTest, UnavailableDependenciesLeaveFirebaseUnreadyWithoutAFetch) {
  settings.dependencies = "UnavailableMissing";
  Start();
  // Unlike a failed fetch, a failed dependency check ends without the closing event.
  EXPECT_EQ(posts, 0);
  EXPECT_EQ(logs.Count("Could not resolve all Firebase dependencies: UnavailableMissing", log::Level::Error), 1);
  EXPECT_FALSE(FirebaseManager::Instance()->firebaseIsReady);
  EXPECT_FALSE(logs.Contains("[FireBase] TimeShowAds"));
}

TEST_F(RemoteConfigTest, AppOpenSwitchAndBackgroundAreRememberedForTheNextStart) {
  settings.remoteValues = {{"is_show_aoa", "0"}, {"background_ingame", "2"}};
  Start();
  ASSERT_FALSE(Config().isShowAOA);
  // Next start: the server cannot be reached, yet both hold from the beginning.
  engine = std::make_unique<Engine>();
  Preferences::ResetForTests();
  Platform::SetOffline(true);
  // With no server values and no network, what is checked below can only come from storage.
  settings.remoteValues.clear();
  // LoadData alone runs a single frame, far less than a fetch takes, so the values must hold from
  // loading.
  LoadData();
  EXPECT_FALSE(Config().isShowAOA);
  EXPECT_EQ(Config().backgroundImage, 2);
}

}  // namespace
}  // namespace mk::test
