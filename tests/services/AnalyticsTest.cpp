// Analytics records and attribution counts as the services receive them.
#include "ServiceTestSupport.h"
#include "services/AnalyticsLimits.h"
#include "services/AppsflyerHelper.h"

namespace mk::test {
namespace {

class AnalyticsTest : public ServiceTest {
 protected:
  // Firebase ready (the platform check answered), no remote values.
  void Ready() {
    // The bootstrap has to be in place before LoadData creates the data manager. Without it
    // Firebase never becomes ready, as the test without a bootstrap shows.
    FirebaseManager::InstallBootstrap();
    LoadData();
    // Leaves room for the simulated fetch, which takes 0.5 s.
    Seconds(1.5);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(FirebaseManager::Instance()->firebaseIsReady);
  }
  ~AnalyticsTest() override { DataManager::SetRemoteConfigBootstrap(nullptr); }
};

// The log keeps the order of the calls, so each index below stands for one LogEvent. Numbers
// arrive as text, such as 42 as "42", and an enum value arrives under its own name.
TEST_F(AnalyticsTest, RecordsAreSentWithTheirParametersInOrderLeavingOutAbsentAndNone) {
  Ready();
  using Status = FEATURE_ADS_OPEN_APP::STATUS_RESULT;
  FirebaseManager::LogEvent(FEATURE_LEVEL_START{3});
  FirebaseManager::LogEvent(FEATURE_LEVEL_COMPLETE{5, 42});
  FirebaseManager::LogEvent(FEATURE_ADS_OPEN_APP{Status::_success, "open_app"});
  FirebaseManager::LogEvent(FEATURE_ADS_REWARD_FAIL{"7", "NotAvailable"});
  // Both ways of having no value at once: the enum's NONE and an empty optional. Neither leaves a
  // key behind, so the list is empty.
  FirebaseManager::LogEvent(FEATURE_ADS_OPEN_APP{Status::NONE, std::nullopt});
  // The text "NONE" is left out just like the enum value.
  FirebaseManager::LogEvent(FEATURE_AD_INTER_FAIL{"NONE"});
  FirebaseManager::LogEvent(FEATURE_AD_INTER_SHOW{});
  auto lines = Lines("analytics.jsonl");
  // An ASSERT, because the lines are indexed up to 6 below.
  ASSERT_EQ(lines.size(), 7u);
  using nlohmann::json;
  EXPECT_EQ(lines[0]["name"], "level_start");
  EXPECT_EQ(lines[0]["params"], json::parse(R"([["level","3"]])"));
  EXPECT_EQ(lines[1]["name"], "level_pass");
  EXPECT_EQ(lines[1]["params"], json::parse(R"([["level","5"],["timeplayed","42"]])"));
  EXPECT_EQ(lines[2]["name"], "ads_open_app");
  EXPECT_EQ(lines[2]["params"], json::parse(R"([["AdsStatus","_success"],["AdsPosition","open_app"]])"));
  EXPECT_EQ(lines[3]["params"], json::parse(R"([["placement","7"],["errormsg","NotAvailable"]])"));
  EXPECT_EQ(lines[4]["params"], json::array());
  EXPECT_EQ(lines[5]["name"], "ad_inter_fail");
  EXPECT_EQ(lines[5]["params"], json::array());
  EXPECT_EQ(lines[6]["name"], "ad_inter_show");
  // The clock starts at 21:00:00Z and about 1.5 s have passed; the first 16 characters stop at the
  // minute, so the seconds do not matter.
  EXPECT_EQ(lines[6]["wall"].get<std::string>().substr(0, 16), "2026-03-09T21:00");
}

TEST_F(AnalyticsTest, BeforeFirebaseIsReadyOnlyPlainEventsGoOut) {
  LoadData();  // no bootstrap: never ready
  FirebaseManager::Init({});
  // The typed event and the name with parameters are both dropped while Firebase is not ready. The
  // bare name between them is still written.
  FirebaseManager::LogEvent(FEATURE_LEVEL_START{1});
  FirebaseManager::LogEvent(std::string("no_internet"));
  FirebaseManager::LogEvent("ad_impression", {{"value", 0.5}});
  EXPECT_EQ(Names(Lines("analytics.jsonl")), std::vector<std::string>{"no_internet"});
}

TEST(AnalyticsLimits, AnEventBreakingALimitIsNamedAndNothingOfItIsSent) {
  // One character over the limit of 40 for names. The second case below holds the longest values
  // that pass: 40 for both names and 100 for the text.
  const std::string long41(41, 'a');
  std::vector<AnalyticsParam> many;
  // The parameters p0 to p25 are each valid, so only their number, 26, can be the problem.
  for (int i = 0; i < 26; ++i) many.push_back({"p" + std::to_string(i), std::string("v")});
  // Each failing case breaks one rule, and its text is a piece of the expected message. The last
  // case shows that a large number is not measured against the text limit.
  struct Case {
    std::string name;
    std::vector<AnalyticsParam> params;
    const char* problem;  // null: fine
  } cases[] = {
      {"level_start", {{"level", std::string("3")}}, nullptr},
      {std::string(40, 'a'), {{std::string(40, 'b'), std::string(100, 'c')}}, nullptr},
      {long41, {}, "longer than 40"},
      {"", {}, "is empty"},
      {"1st_level", {}, "does not start with a letter"},
      {"level-start", {}, "characters other than"},
      {"firebase_level", {}, "reserved \"firebase_\""},
      {"ga_x", {}, "reserved \"ga_\""},
      {"session_start", {}, "is reserved"},
      {"ok", many, "26 parameters"},
      {"ok", {{"google_id", std::string("x")}}, "reserved \"google_\""},
      {"ok", {{long41, std::string("x")}}, "longer than 40"},
      {"ok", {{"text", std::string(101, 'x')}}, "longer than 100"},
      {"ok", {{"value", 1e300}}, nullptr},
  };
  for (const Case& c : cases) {
    auto problem = AnalyticsLimits::Check(c.name, c.params);
    if (!c.problem) {
      EXPECT_FALSE(problem) << c.name << ": " << *problem;
    } else {
      // The message is dereferenced next, so a missing one must stop the test here.
      ASSERT_TRUE(problem) << c.name;
      EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
    }
  }
}

TEST_F(AnalyticsTest, AViolationIsLoggedAndDropped) {
  Ready();
  // 120 characters exceed the 100 allowed for a parameter value; in the next event the space in
  // the name is the violation.
  FirebaseManager::LogEvent(FEATURE_ADS_REWARD_CLICK{std::string(120, 'p')});
  FirebaseManager::LogEvent(std::string("level start"));
  EXPECT_TRUE(Lines("analytics.jsonl").empty());
  EXPECT_EQ(logs.Count("[FireBase] event not sent: ", log::Level::Warning), 2);
}

TEST_F(AnalyticsTest, AttributionCountsGrowAndAreKeptAcrossRuns) {
  LoadData();
  Create("AppsFlyerObject")->AddComponent<AppsflyerHelper>();
  using Id = AppsflyerHelper::eventId;
  // Without a parameter of its own, an event sends its running count under its own name: 1 here,
  // then 2.
  AppsflyerHelper::Log(Id::af_inters_logicgame);
  AppsflyerHelper::Log(Id::af_inters_logicgame);
  // An explicit parameter is sent in place of the count, yet the count still grows, as the last
  // check shows.
  AppsflyerHelper::Log(Id::af_level_achieved, "level", "5");
  EXPECT_TRUE(logs.Contains("[AppsFlyerObject] Log af_inters_logicgame 2"));
  // Next run.
  engine = std::make_unique<Engine>();
  // The stored counts outlast this reset: the next af_inters_logicgame is sent with 3, not 1.
  Preferences::ResetForTests();
  LoadData();
  Create("AppsFlyerObject")->AddComponent<AppsflyerHelper>();
  AppsflyerHelper::Log(Id::af_inters_logicgame);
  AppsflyerHelper::Log(Id::af_level_achieved, "level", "6");
  auto lines = Lines("attribution.jsonl");
  std::vector<std::string> sent;
  for (const auto& l : lines) sent.push_back(l["name"].get<std::string>() + " " + l["params"].dump());
  EXPECT_EQ(sent, (std::vector<std::string>{
                      R"(af_inters_logicgame [["af_inters_logicgame","1"]])",
                      R"(af_inters_logicgame [["af_inters_logicgame","2"]])",
                      R"(af_level_achieved [["level","5"]])",
                      R"(af_inters_logicgame [["af_inters_logicgame","3"]])",
                      R"(af_level_achieved [["level","6"]])",
                  }));
  // One log in each run makes 2, although neither line in the file carried that number.
  EXPECT_EQ(Preferences::Get().GetInt("af_level_achieved"), 2);
}

}  // namespace
}  // namespace mk::test
