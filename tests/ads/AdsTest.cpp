// The advert facade over the MAX adapter on the simulated SDK: pacing by the
// wall clock, rewarded waits, retries, the game paused under an advert, and
// what reaches the callers.
#include "../services/ServiceTestSupport.h"
#include "TraceCapture.h"
#include "ads/AdsManager.h"
#include "ads/IronHelper.h"
#include "ads/MaxHelper.h"
#include "services/AppsflyerHelper.h"

namespace mk::test {
namespace {

using namespace std::chrono_literals;

class AdsTest : public ServiceTest {
 protected:
  // The game with its advert objects; MAX set up once `Boot` has run.
  void Scene(AdMobile network = AdMobile::MAX) {
    FirebaseManager::InstallBootstrap();
    LoadData();
    GameObject* ads = Create("Ads");
    ads->AddComponent<AppsflyerHelper>();
    facade = ads->AddComponent<AdsManager>();
    facade->adNetWork = network;
    max = ads->AddComponent<MaxHelper>();
    iron = ads->AddComponent<IronHelper>();
    // The unit identifiers of a built app.
    MaxHelper::InterUnitId = "inter-unit";
    MaxHelper::RewardUnitId = "reward-unit";
  }
  // Init after 2 s, the SDK after 0.5 s more, interstitials 4 s and rewarded
  // videos 5 s after that, each loaded 1 s later.
  void Boot(AdMobile network = AdMobile::MAX) {
    Scene(network);
    Seconds(9);
  }
  AdCallback Record() {
    return [this](AdEvent e) { answers.push_back(AdEventName(e)); };
  }
  void LevelStart() { AdsManager::LastTimeShowAd = Platform::Clock().Now(); }

  AdsManager* facade = nullptr;
  MaxHelper* max = nullptr;
  IronHelper* iron = nullptr;
  std::vector<std::string> answers;
};

TEST_F(AdsTest, InterstitialsArePacedByTheWallClockSinceTheLastReset) {
  Boot();
  ASSERT_TRUE(MaxHelper::InterIsReady);
  LevelStart();
  Seconds(20);
  AdsManager::ShowInterstitial(Record(), "level_1", "1");
  EXPECT_EQ(answers, std::vector<std::string>{"NotTimeToShow"});
  Seconds(11);
  AdsManager::ShowInterstitial(Record(), "level_1", "1");
  Frames(2);
  EXPECT_EQ(answers, (std::vector<std::string>{"NotTimeToShow", "Success"}));
  EXPECT_EQ(Time::timeScale(), 0.f);  // the game waits under the advert
  Seconds(5.1);
  EXPECT_EQ(Time::timeScale(), 1.f);
  // Closed: the next one is refused for 30 s, then allowed.
  Seconds(29);
  AdsManager::ShowInterstitial(Record(), "ingame", "1");
  EXPECT_EQ(answers.back(), "NotTimeToShow");
  Seconds(1.5);
  AdsManager::ShowInterstitial(Record(), "ingame", "1");
  Frames(2);
  EXPECT_EQ(answers.back(), "Success");
  EXPECT_TRUE(logs.Contains("Interstitial Show ingame 1"));
}

TEST_F(AdsTest, AClockSetBackRestartsTheIntervalInsteadOfStallingIt) {
  settings.clockJumps.push_back({20, -3600.0, std::nullopt});
  Boot();
  LevelStart();  // at 9 s
  Seconds(12);   // the clock went back an hour at 20 s
  AdsManager::ShowInterstitial(Record(), "ingame", "1");
  Seconds(30.5);
  AdsManager::ShowInterstitial(Record(), "ingame", "1");
  Frames(2);
  EXPECT_EQ(answers, (std::vector<std::string>{"NotTimeToShow", "Success"}));
}

TEST_F(AdsTest, ARewardEarnedAnswersSuccessAndResetsTheInterstitialInterval) {
  Boot();
  AdsManager::LastTimeShowAd -= 1h;
  AdsManager::ShowVideoReward(Record(), "level_1", "1");
  Frames(2);
  EXPECT_EQ(Time::timeScale(), 0.f);
  EXPECT_TRUE(answers.empty());
  Seconds(4.1);
  EXPECT_EQ(answers, std::vector<std::string>{"Success"});
  EXPECT_EQ(Time::timeScale(), 0.f);  // until it closes
  Seconds(1);
  EXPECT_EQ(Time::timeScale(), 1.f);
  AdsManager::ShowInterstitial(Record(), "ingame", "1");
  EXPECT_EQ(answers.back(), "NotTimeToShow");
}

TEST_F(AdsTest, ARewardedVideoClosedEarlyGivesNoAnswerAndLoadsAgain) {
  settings.rewarded.closeAfter = 2;
  Boot();
  AdsManager::ShowVideoReward(Record(), "level_2", "2");
  Seconds(3);
  EXPECT_TRUE(answers.empty());
  EXPECT_EQ(Time::timeScale(), 1.f);
  EXPECT_EQ(AdsManager::currentEvent, AdEvent::Load);
  Seconds(1.1);
  EXPECT_TRUE(MaxHelper::RewardIsReady);
  Seconds(10);
  EXPECT_TRUE(answers.empty());
}

TEST_F(AdsTest, ARewardedVideoThatIsNotLoadedYetIsWaitedForUpToThreeSeconds) {
  struct Case {
    double latency;
    std::vector<std::string> answers;
  } cases[] = {{1, {"Success"}}, {5, {"NotAvailable"}}};
  for (const Case& c : cases) {
    engine = std::make_unique<Engine>();
    answers.clear();
    settings.rewarded.loadLatencyMin = settings.rewarded.loadLatencyMax = c.latency;
    settings.rewarded.rewardAfter = 0.5;
    Scene();
    Seconds(7.6);  // the rewarded set-up asked for its first load
    // Nothing loaded yet: the video comes later or not in time.
    max->RewardCountTry = 0;
    MaxHelper::RewardIsReady = false;
    AdsManager::ShowVideoReward(Record(), "level_1", "1");
    Seconds(3.1);
    Seconds(0.6);
    EXPECT_EQ(answers, c.answers) << c.latency;
  }
  EXPECT_EQ(logs.Count("[MAX] ShowRewarded -> Not Ready", log::Level::Error), 1);
}

TEST_F(AdsTest, FailedLoadsAreRetriedThreeTimesThreeSecondsApartThenWaitForARequest) {
  settings.interstitial.fillRate = 0;
  Scene();
  Seconds(7.6);  // interstitials set up at 6.5 s: the first load fails at 7.5 s
  const int first = logs.Count("[MAX]: InterLoad cuz not ready");
  EXPECT_EQ(first, 1);
  std::vector<int> loads;
  for (int s = 0; s < 16; ++s) {
    Seconds(1);
    loads.push_back(logs.Count("[MAX]: InterLoad cuz not ready"));
  }
  // Retries at 10.5, 14.5 and 18.5 s (3 s after each failure), then none.
  EXPECT_EQ(loads, (std::vector<int>{1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4}));
  EXPECT_EQ(logs.Count("[MAX] InterOnLoadFailed ", log::Level::Error), 3);
  // A show request with nothing ready resets the count and loads again.
  max->ShowInterstitialDoNotWait(Record(), "ingame", "1");
  EXPECT_EQ(answers, std::vector<std::string>{"NotAvailable"});
  EXPECT_EQ(logs.Count("[MAX]: InterLoad cuz not ready"), 5);
  Seconds(14);
  EXPECT_EQ(logs.Count("[MAX]: InterLoad cuz not ready"), 8);
  Seconds(10);
  EXPECT_EQ(logs.Count("[MAX]: InterLoad cuz not ready"), 8);
}

TEST_F(AdsTest, ASecondRequestWhileOneIsPendingIsRefused) {
  Boot();
  AdsManager::LastTimeShowAd -= 1h;
  AdsManager::ShowInterstitial(Record(), "level_1", "1");
  AdsManager::ShowInterstitial(Record(), "level_1", "1");  // a double tap
  AdsManager::ShowVideoReward(Record(), "level_1", "1");
  EXPECT_EQ(answers, (std::vector<std::string>{"NotAvailable", "NotAvailable"}));
  Seconds(6);
  EXPECT_EQ(answers, (std::vector<std::string>{"NotAvailable", "NotAvailable", "Success"}));
  EXPECT_EQ(logs.Count("Interstitial Show level_1 1"), 1);
}

TEST_F(AdsTest, SetUpHappensOnceHoweverOftenItIsAskedFor) {
  Boot();
  AdsManager::Init();  // the network came back
  max->Init(false);
  max->InterInit();
  max->RewardInit();
  Seconds(10);
  AdsManager::LastTimeShowAd -= 1h;
  logs.Clear();
  AdsManager::ShowInterstitial(Record(), "ingame", "3");
  Seconds(6.5);
  EXPECT_EQ(answers, std::vector<std::string>{"Success"});
  EXPECT_EQ(logs.Count("Interstitial Success ingame 3"), 1);
  EXPECT_EQ(logs.Count("Interstitial Close ingame 3"), 1);
  EXPECT_EQ(logs.Count("[MAX] InterOnReady True"), 1);
}

TEST_F(AdsTest, ALoadFailureElsewhereNeitherUnpausesTheAdvertOnScreenNorAnswersAnEndedRequest) {
  settings.interstitial.fillRate = 0;
  Boot();
  max->ShowInterstitialDoNotWait(Record(), "ingame", "1");  // ended: NotAvailable
  AdsManager::ShowVideoReward(Record(), "level_1", "1");
  Frames(2);
  ASSERT_EQ(Time::timeScale(), 0.f);
  Seconds(1.5);  // the interstitial load fails while the video plays
  EXPECT_EQ(Time::timeScale(), 0.f);
  Seconds(3);
  EXPECT_EQ(answers, (std::vector<std::string>{"NotAvailable", "Success"}));
}

TEST_F(AdsTest, OtherNetworks) {
  Boot(AdMobile::ADMOD);
  AdsManager::LastTimeShowAd -= 1h;
  AdsManager::ShowInterstitial(Record(), "ingame", "1");
  AdsManager::ShowVideoReward(Record(), "level_1", "1");
  AdsManager::ShowMREC(Record(), "EndScreen", "EndScreen");
  Seconds(5);
  EXPECT_EQ(answers, (std::vector<std::string>{"NotAvailable", "NotAvailable"}));  // interstitial not ready; MREC
  EXPECT_EQ(logs.Count("AdmobVideoReward.Show(onSuccess, placement);  Not implement!!", log::Level::Error), 1);

  // ironSource on a device: the full wait, then Fail.
  engine = std::make_unique<Engine>();
  answers.clear();
  Boot(AdMobile::IRONSOURCE);
  MaxHelper::InterIsReady = false;
  AdsManager::ShowVideoReward(Record(), "level_1", "1");
  Seconds(2.9);
  EXPECT_TRUE(answers.empty());
  Seconds(0.2);
  EXPECT_EQ(answers, std::vector<std::string>{"Fail"});
}

TEST_F(AdsTest, RevenueAndAttributionEvents) {
  Boot();
  AdsManager::LastTimeShowAd -= 1h;
  AdsManager::ShowInterstitial(Record(), "ingame", "1");
  Seconds(6.5);
  std::vector<nlohmann::json> impressions;
  for (const auto& l : Lines("analytics.jsonl"))
    if (l["name"].get<std::string>().starts_with("ad_impression")) impressions.push_back(l);
  // The banner's impression and the interstitial's, each twice.
  ASSERT_EQ(impressions.size(), 4u);
  for (size_t i = 0; i < impressions.size(); i += 2) {
    EXPECT_EQ(impressions[i]["name"], "ad_impression");
    EXPECT_EQ(impressions[i + 1]["name"], "ad_impression_abi");
    EXPECT_EQ(impressions[i]["params"], impressions[i + 1]["params"]);
  }
  EXPECT_EQ(impressions[2]["params"], nlohmann::json::parse(R"([["ad_platform","AppLovin"],["ad_source","AppLovin"],
      ["ad_unit_name","inter-unit"],["ad_format","ingame"],["value",0.01],["currency","USD"]])"));
  EXPECT_EQ(Names(Lines("attribution.jsonl")),
            (std::vector<std::string>{"af_inters_logicgame", "af_inters_successfullyloaded"}));
  std::vector<std::string> names = Names(Lines("analytics.jsonl"));
  EXPECT_EQ(std::count(names.begin(), names.end(), "show_ads_banner"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "ad_inter_load"), 2);  // the first and the one after close
}

TEST_F(AdsTest, AnMrecIsTracedAsShownAndClosedOnlyWhenItWasUp) {
  Boot();
  TraceCapture trace;
  AdsManager::HideMREC();  // every level start hides it, shown or not
  AdsManager::ShowMREC({}, "EndScreen", "EndScreen");
  AdsManager::HideMREC();
  AdsManager::HideMREC();
  std::vector<std::string> ops;
  for (auto& l : trace.OfType("ad"))
    if (l["format"] == "mrec") ops.push_back(l["op"].get<std::string>() + " " + l["placement"].get<std::string>());
  EXPECT_EQ(ops, (std::vector<std::string>{"show EndScreen", "closed EndScreen"}));
}

TEST_F(AdsTest, NoNetwork) {
  Boot();
  Platform::SetOffline(true);
  AdsManager::LastTimeShowAd -= 1h;
  AdsManager::ShowVideoReward(Record(), "level_1", "1");
  EXPECT_EQ(answers, std::vector<std::string>{"NotInternet"});
  EXPECT_TRUE(logs.Contains("Connection Error - Failed to connect to server."));
  // Nothing loads without a network: the interstitial that was ready went out...
  AdsManager::ShowInterstitial(Record(), "ingame", "1");
  Seconds(7);
  // ...and the next one cannot be loaded.
  AdsManager::LastTimeShowAd -= 1h;
  AdsManager::ShowInterstitial(Record(), "ingame", "1");
  Seconds(1.2);  // its readiness flag still stands from the last load: the adapter waits, then finds none
  EXPECT_EQ(answers, (std::vector<std::string>{"NotInternet", "Success", "NotAvailable"}));
}

}  // namespace
}  // namespace mk::test
