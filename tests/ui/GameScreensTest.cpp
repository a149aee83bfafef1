// The game's own scene with its screens: the splash timings and the events
// of the navigation, the HUD's item bar and win controls, home and the
// level grid. Adverts, analytics and the network are fakes.
#include "GameScreensFixture.h"
#include "engine/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/LevelManager.h"

namespace mk::test {
namespace {

// Listeners on seven events append to one list. Each case empties it, taps its button and compares
// the whole list, so a missing, extra or reordered event fails.
TEST_F(GameScreensTest, EachButtonPostsItsEvents) {
  LoadGame();
  EventDispatcher::Instance()->PostEvent(EventID::ShowListLevel);  // the list wires its buttons when it first runs
  // Home is posted about a second after loading. Waiting 1.5 s lets that pass before the listeners
  // exist.
  Seconds(1.5);
  std::vector<std::pair<std::string, EventID>> seen;
  const std::vector<EventID> watched = {EventID::InitLevel, EventID::Replay,        EventID::ShowHome,
                                        EventID::ShowListLevel, EventID::HideListLevel, EventID::ShowSetting,
                                        EventID::ContinueFinish};
  // The callbacks hold this by reference, so they record the name set just before the tap. The id
  // is captured by copy, one for each listener.
  std::string current;
  for (EventID id : watched)
    connections.push_back(EventDispatcher::Instance()->RegisterListener(
        id, EventCallback::Custom(nullptr, "watch", [&, id](const EventParam&) { seen.push_back({current, id}); })));
  // The posts are the exact events expected, in the order in which the listeners hear them.
  struct Case {
    const char* name;
    Button* button;
    std::vector<EventID> posts;
  };
  const std::vector<Case> cases = {
      {"home play", home->btnPlay.Get(), {EventID::InitLevel}},
      {"home levels", home->btnListLevel.Get(), {EventID::ShowListLevel}},
      {"home settings", home->btnSetting.Get(), {EventID::ShowSetting}},
      {"list back", list->btnBack.Get(), {EventID::HideListLevel}},
      {"list settings", list->btnSetting.Get(), {EventID::ShowSetting}},
      {"hud settings", hud->btnSetting.Get(), {EventID::ShowSetting}},
      {"hud home", hud->btnHome.Get(), {EventID::ShowHome}},
      {"hud levels", hud->btnListLevel.Get(), {EventID::ShowListLevel}},
      {"hud next", hud->btnNext.Get(), {EventID::InitLevel}},
      // The loader answers Replay with InitLevel, heard first here.
      {"hud replay", hud->btnReplay.Get(), {EventID::InitLevel, EventID::Replay}},
      {"special step: finish now", hud->btnActionYes.Get(), {EventID::ContinueFinish}},
      {"special step: play it", hud->btnActionNo.Get(), {EventID::ContinueFinish}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    current = c.name;
    Tap(c.button);
    std::vector<EventID> got;
    for (auto& [who, id] : seen) got.push_back(id);
    EXPECT_EQ(got, c.posts);
  }
  EXPECT_GE(ads->Count("HideMREC"), 1);  // the HUD's home button hides the medium rectangle
}

// Runs the start-up twice, each time from a restarted game, and steps the clock to just before and
// just after the moment the splash should go.
TEST_F(GameScreensTest, TheStartUpSplashLastsLongerOnTheFirstOpenAndHomeFollowsASecondAfterTheData) {
  struct Case {
    bool firstOpen;
    double barSeconds;
  };
  for (Case c : {Case{true, 5}, Case{false, 4}}) {
    SCOPED_TRACE(c.firstOpen ? "first open" : "later open");
    Restart();
    Preferences::ResetForTests();
    // A missing key counts as a first open and a stored 0 as a later one. Loading writes the 0
    // itself, as checked below with a default of 1.
    if (!c.firstOpen) Preferences::Get().SetInt("isFirstOpen", 0);
    // Must come after Restart and before LoadGame, so that it belongs to this pass and can miss no
    // event of the start-up.
    auto& homes = Listen(EventID::ShowHome);
    LoadGame();
    EXPECT_EQ(GameUIManager::isFirstOpen, c.firstOpen);
    EXPECT_EQ(Preferences::Get().GetInt("isFirstOpen", 1), 0);
    Seconds(1.05);
    EXPECT_EQ(homes.size(), 1u);
    EventDispatcher::Instance()->PostEvent(EventID::ShowSplash);  // ignored during the start-up splash
    // Stops 0.15 s short of the end. For a first open 1.05 + 3.8 = 4.85 s of 5, and for a later
    // one 1.05 + 2.8 = 3.85 s of 4. The next 0.3 s cross it.
    Seconds(c.barSeconds - 1.2);
    EXPECT_TRUE(SplashUp());
    Seconds(0.3);
    EXPECT_FALSE(SplashUp());
    EXPECT_FALSE(nav->firstSplash);
  }
}

// The first open's bar takes 5 s. The clock goes to 3.9 s, 4.1 s and 6.1 s: before the advert,
// just after it is shown, and well past the full bar.
TEST_F(GameScreensTest, AnAppOpenAdvertOverTheSplashKeepsItUntilTheAdvertCloses) {
  ads->appOpen = true;
  LoadGame();  // a first open: the advert is considered from 4 s on
  Seconds(3.9);
  EXPECT_EQ(ads->Count("ShowAppOpen"), 0);
  Seconds(0.2);
  EXPECT_EQ(ads->Count("ShowAppOpen open_app"), 1);
  Seconds(2);  // the bar is full, but the advert is on top
  EXPECT_TRUE(SplashUp());
  ASSERT_TRUE(ads->appOpenClosed);
  // The fake keeps the closing callback, and calling it plays the part of the player closing the
  // advert. The splash must go within that call, as no frame runs before the check.
  ads->appOpenClosed();
  EXPECT_FALSE(SplashUp());
}

// Drives the countdown by posting level starts with no connection, and counts the reports. The
// phone is offline throughout, so a check that is made shows up as an event.
TEST_F(GameScreensTest, ConnectivityIsCheckedEveryThirdLevelStartOnlyOnceTheEleventhStageIsUnlocked) {
  auto net = std::make_unique<FakeNetwork>();
  net->value = NetworkReachability::NotReachable;
  Platform::SetNetwork(std::move(net));
  LoadGame();
  auto& offline = Listen(EventID::InternetConnection);
  auto start = [&](int n) {
    for (int i = 0; i < n; ++i) EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
  };
  // Six starts are two whole rounds of three. The count is therefore at the beginning of a round
  // when the stage is unlocked, whether or not locked starts are counted.
  start(6);
  EXPECT_TRUE(offline.empty()) << "stage 10 is locked";
  StageAt(10).isUnlocked = true;
  start(2);
  EXPECT_TRUE(offline.empty());
  start(1);
  ASSERT_EQ(offline.size(), 1u);
  // The payload tells whether there is a connection, so false is the offline report.
  EXPECT_FALSE(std::any_cast<bool>(offline[0]));
  // Three more starts give exactly one more report: the countdown begins again after a check.
  start(3);
  EXPECT_EQ(offline.size(), 2u);

  // A catalogue without a stage of index 10 never checks (no first stage stands in for it).
  Stages().list.resize(3);
  // With the list cut to indices 0 to 2, an unlocked first stage would let the check through if it
  // were used in place of index 10. Six starts would then add two reports.
  Stages().list[0]->isUnlocked = true;
  start(6);
  EXPECT_EQ(offline.size(), 2u);
}

// --level starts its stage once the data is loaded: after the navigation has
// started its countdown, so that start is the first of the three.
TEST_F(GameScreensTest, AStageStartedOnceTheDataIsLoadedIsTheFirstStartOfTheConnectivityCountdown) {
  auto net = std::make_unique<FakeNetwork>();
  net->value = NetworkReachability::NotReachable;
  Platform::SetNetwork(std::move(net));
  // Loads the scene without LoadGame, because that runs the first frame, and the start options
  // below have to be set before it.
  PrefabResult r = Prefabs::LoadScene("scenes/Game.scene.json");
  ASSERT_TRUE(r.root);
  auto* levels = engine->scene().FindObjectOfType<LevelManager>(true);
  ASSERT_TRUE(levels);
  levels->startOnDataLoaded = true;
  levels->startStageIndex = 10;
  auto& offline = Listen(EventID::InternetConnection);
  auto& starts = Listen(EventID::InitLevel);
  StageAt(10).isUnlocked = true;
  // This frame loads the data and posts the first start. The two posted below make three, which is
  // where the check falls.
  Frames(1);
  ASSERT_EQ(starts.size(), 1u);
  for (int i = 0; i < 2; ++i) EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
  EXPECT_EQ(offline.size(), 1u) << "checked at the third start";
}

// An MREC (300 x 250 dp at the bottom centre: 900 x 750 of the 1080 x 1920
// canvas, 20 above its edge) takes every touch, so what the player must press
// while one is up lies above it: the win's buttons, the settings, the stars.
TEST_F(GameScreensTest, WhatThePlayerPressesWhileAnMrecIsUpLiesAboveIt) {
  LoadGame();
  Seconds(1.5);
  const float scale = 0.5f;  // 540 x 960
  // In pixels the top is 770 * 0.5 = 385. The sides are 270 - 225 = 45 and 270 + 225 = 495.
  const float mrecTop = (20 + 750) * scale, mrecLeft = 270 - 450 * scale, mrecRight = 270 + 450 * scale;
  // The casts give access to the panels' own buttons. static_cast does not check the type of the
  // object, so the scene must hold these panels in these fields.
  auto* setting = static_cast<UISetting*>(nav->UISetting.Get());
  auto* rate = static_cast<UIPopupRate*>(nav->UIPopupRate.Get());
  ASSERT_TRUE(setting && rate);
  std::vector<std::pair<std::string, Button*>> buttons = {
      {"next", hud->btnNext.Get()}, {"replay", hud->btnReplay.Get()},
      {"settings: language", setting->btnLanguage.Get()}, {"settings: close", setting->btnBack.Get()}};
  for (size_t i = 0; i < rate->starButtons.size(); ++i)
    buttons.push_back({"star " + std::to_string(i + 1), rate->starButtons[i].Get()});
  for (auto& [name, button] : buttons) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(button);
    auto* rt = button->gameObject().GetComponent<RectTransform>();
    ASSERT_TRUE(rt);
    auto c = rt->ScreenCorners();
    // Corner 0 is the bottom left and corner 2 the top right, with y growing upwards. A button
    // passes if it lies wholly in a side strip, such as x from 0 to 45, or if its bottom is at 385
    // or higher.
    const bool beside = c[2].x <= mrecLeft || c[0].x >= mrecRight;
    EXPECT_TRUE(beside || c[0].y >= mrecTop) << "bottom at " << c[0].y << ", the MREC's top at " << mrecTop;
  }

  // The ten languages take the whole height: the settings' MREC steps aside for them.
  EventDispatcher::Instance()->PostEvent(EventID::ShowSetting);
  Seconds(0.5);
  // Drops the calls made so far, the settings' own ShowMREC among them, so that the list compared
  // below holds just what the language popup causes.
  ads->calls.clear();
  EventDispatcher::Instance()->PostEvent(EventID::ShowLanguage);
  EventDispatcher::Instance()->PostEvent(EventID::HideLanguage);
  EXPECT_EQ(ads->calls, (std::vector<std::string>{"HideMREC", "ShowMREC SettingScreen SettingScreen"}));
}

// Wins level 3 twice, first with no rating stored and then with one. The offer is recognised by
// its own medium rectangle.
TEST_F(GameScreensTest, TheRateOfferComesWithTheWinAtItsLevelUntilThePlayerRated) {
  LoadGame();
  Config().isShowRate = true;
  Config().showRateLevel = 3;
  auto* rate = static_cast<UIPopupRate*>(nav->UIPopupRate.Get());
  ASSERT_TRUE(rate);
  for (auto& s : Stages().list) s->isUnlocked = true;
  // The game controller hears the win first and makes level 4 current.
  DataManager::Instance()->SetCurrentStage(Stages().list[2]);
  EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
  EventDispatcher::Instance()->PostEvent(EventID::WinLevel);
  Seconds(0.5);
  EXPECT_EQ(ads->Count("ShowMREC Rate Us Rate Us"), 1);
  EXPECT_TRUE(rate->gameObject().activeSelf());

  Preferences::Get().SetInt("rate", 1);
  rate->Hide();
  // The first win moved the current stage on. Without setting it back, the second win would be at
  // another level and would prove nothing about the stored rating.
  DataManager::Instance()->SetCurrentStage(Stages().list[2]);
  EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
  EventDispatcher::Instance()->PostEvent(EventID::WinLevel);
  Seconds(0.5);
  // The shorter text also matches the first win's call, so a count of 1 means the second win added
  // none.
  EXPECT_EQ(ads->Count("ShowMREC Rate Us"), 1);
}

// Offers different numbers of items through the event the bar listens to, then follows a free
// choice to its end.
TEST_F(GameScreensTest, TheItemBarShowsAtMostItsButtonsAndIgnoresCountsBelowOne) {
  LoadGame();
  auto& chosen = Listen(EventID::ChooseItem);
  auto offer = [](int count) {
    EventDispatcher::Instance()->PostEvent(EventID::SelectItem, SelectItemInfo{MakeupStep::LIPSTICK, count});
  };
  EventDispatcher::Instance()->PostEvent(EventID::SelectItem);  // no payload: nothing
  offer(0);
  // The count is exactly 1, so the post without a payload has not logged this line as well.
  EXPECT_EQ(logs.Count("[UIIngame] SelectItem with 0 items; ignored", log::Level::Warning), 1);
  EXPECT_EQ(hud->cgSelectItem->alpha, 0);

  offer(5);  // more than the bar's three buttons
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(Item(i).gameObject().activeSelf());
  // The new offer replaces the one of five: buttons shown for that one have to be hidden again.
  offer(1);
  // The bar takes taps only after it has appeared, and 0.6 s is enough for that.
  Seconds(0.6);
  EXPECT_TRUE(Item(0).gameObject().activeSelf());
  EXPECT_FALSE(Item(1).gameObject().activeSelf());
  EXPECT_FALSE(Item(0).rewardVideo->activeSelf());
  EXPECT_TRUE(hud->cgSelectItem->interactable);
  TapItem(0);
  ASSERT_EQ(chosen.size(), 1u);
  // The payload is the index of the button as an int. The first item is free, so the choice is
  // posted within the tap, with no video asked for.
  EXPECT_EQ(std::any_cast<int>(chosen[0]), 0);
  EXPECT_EQ(ads->Count("ShowVideoReward"), 0);
  // The bar is locked as soon as a choice is made, so a second tap cannot choose another item.
  EXPECT_FALSE(hud->cgSelectItem->interactable);
}

// Follows one step's bar from the first paid choice to its confirmation. The fake adverts hold
// their answers, so the test decides when and how each video ends.
TEST_F(GameScreensTest, PaidItemsAreChosenAgainWithoutAnAdvertUntilTheChoiceIsConfirmed) {
  LoadGame();
  auto& chosen = Listen(EventID::ChooseItem);
  auto& confirmed = Listen(EventID::ConfirmItem);
  EventDispatcher::Instance()->PostEvent(EventID::SelectItem, SelectItemInfo{MakeupStep::LIPSTICK, 3});
  Seconds(0.6);
  EXPECT_TRUE(Item(1).rewardVideo->activeSelf());
  // From here on the fake puts each request's callback into its pending list instead of answering
  // it.
  ads->hold = true;
  TapItem(1);
  EXPECT_FALSE(hud->cgSelectItem->interactable) << "no taps while the advert is pending";
  // Tap goes past the locked canvas group, so the handler itself has to refuse this one. The
  // single pending request shows that it does.
  TapItem(2);
  EXPECT_EQ(ads->Count("ShowVideoReward level_1 1"), 1);
  ASSERT_EQ(ads->pending.size(), 1u);
  ads->pending[0](AdEvent::Success);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(std::any_cast<int>(chosen[0]), 1);
  // The whole list is compared: these two reports, in this order, are all that has been sent since
  // the test began.
  EXPECT_EQ(events, (std::vector<std::string>{"ads_reward_show placement=1",
                                              "af:af_rewarded_displayed af_rewarded_displayed=1"}));

  // Asks the player to confirm the item on show, which brings the bar back. The free item 0 and
  // the paid item 1 carry no video mark now, while item 2 still does.
  EventDispatcher::Instance()->PostEvent(EventID::RequestConfirmItem);
  Seconds(0.6);
  EXPECT_FALSE(Item(0).rewardVideo->activeSelf());
  EXPECT_FALSE(Item(1).rewardVideo->activeSelf());
  EXPECT_TRUE(Item(2).rewardVideo->activeSelf());
  // The item on show is marked on the bar, and only that one.
  for (size_t i = 0; i < 3; ++i) EXPECT_EQ(Item(i).selected->activeSelf(), i == 1) << "item " << i;
  TapItem(0);  // paid (free) items switch at once
  // The fake is still holding answers, so a second choice without one being given means that no
  // advert stood in between.
  EXPECT_EQ(chosen.size(), 2u);
  EventDispatcher::Instance()->PostEvent(EventID::RequestConfirmItem);
  Seconds(0.6);
  EXPECT_TRUE(Item(0).selected->activeSelf());
  EXPECT_FALSE(Item(1).selected->activeSelf());
  EXPECT_EQ(ads->Count("ShowVideoReward"), 1);

  // A failed advert leaves the item locked.
  EventDispatcher::Instance()->PostEvent(EventID::RequestConfirmItem);
  Seconds(0.6);
  TapItem(2);
  // The last entry is the newest request, the one for item 2. Cancel must unlock nothing, report
  // the failure and free the bar for another choice.
  ads->pending.back()(AdEvent::Cancel);
  EXPECT_EQ(chosen.size(), 2u);
  EXPECT_EQ(events.back(), "ads_reward_fail placement=1 errormsg=Cancel");
  EXPECT_TRUE(hud->cgSelectItem->interactable);

  Tap(hud->btnNextStep.Get());
  EXPECT_EQ(confirmed.size(), 1u);
  // Confirming empties the list of unlocked items, so a paid unlock does not carry over to the
  // next offer.
  EXPECT_TRUE(hud->listSelectItemsUnlock.empty());
}

// A video closed early gets no callback, so the HUD cannot wait for one. It has to notice the end
// of the advert by itself, in the frames that follow.
TEST_F(GameScreensTest, ARewardedVideoClosedBeforeItsRewardEndsTheRequestWithTheItemStillLocked) {
  LoadGame();
  auto& chosen = Listen(EventID::ChooseItem);
  EventDispatcher::Instance()->PostEvent(EventID::SelectItem, SelectItemInfo{MakeupStep::LIPSTICK, 3});
  Seconds(0.6);
  ads->hold = true;
  TapItem(1);
  // Time passes while the video is still up. The bar must stay locked, so running frames alone may
  // not be taken for a close.
  Seconds(0.2);
  EXPECT_FALSE(hud->cgSelectItem->interactable);
  ads->CloseUnanswered();  // the facade never answers such a close
  Seconds(0.1);
  EXPECT_TRUE(hud->cgSelectItem->interactable) << "the player can choose again";
  EXPECT_TRUE(chosen.empty());
  EXPECT_TRUE(Item(1).rewardVideo->activeSelf());
  TapItem(1);
  EXPECT_EQ(ads->Count("ShowVideoReward level_1 1"), 2) << "a new request, not one refused as pending";
  ads->pending.back()(AdEvent::Success);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(std::any_cast<int>(chosen[0]), 1);
}

// Taps the answer that needs a video three times: it fails, is closed early and is rewarded. The
// question must return after the first two and stay away after the third.
TEST_F(GameScreensTest, TheSpecialStepQuestionComesBackWhenItsRewardedVideoGivesNoReward) {
  LoadGame();
  auto& answers = Listen(EventID::ContinueFinish);
  GameObject* ask = hud->popupAsk.Get();
  ASSERT_TRUE(ask);
  EventDispatcher::Instance()->PostEvent(EventID::AskSpecialStep);
  // Nothing is held yet, so the fake answers within the tap and the question is back before the
  // next line.
  ads->answer = AdEvent::Fail;
  Tap(hud->btnActionNo.Get());
  EXPECT_TRUE(ask->activeSelf()) << "asked again after a failed advert";
  ads->hold = true;
  Tap(hud->btnActionNo.Get());
  EXPECT_FALSE(ask->activeSelf());
  ads->CloseUnanswered();  // closed before the reward
  // A close without an answer is noticed in a frame, not by a callback, so one has to run before
  // the question can return.
  Frames(1);
  EXPECT_TRUE(ask->activeSelf()) << "asked again after an early close";
  Tap(hud->btnActionNo.Get());
  ads->pending.back()(AdEvent::Success);
  EXPECT_FALSE(ask->activeSelf());
  // Three taps lead to a single answer. Had a failed or closed video posted one too, the level
  // would have been continued early.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(std::any_cast<bool>(answers[0]));
}

// Takes the HUD from the end of the last step through the outro to the win, tapping the list
// button in both phases.
TEST_F(GameScreensTest, TheWinShowsNextAndReplayOnceAndTheListWaitsOutTheOutro) {
  LoadGame();
  auto& lists = Listen(EventID::ShowListLevel);
  // A choice left on the bar (confirmed by an event, not a tap) is cleared by the win.
  EventDispatcher::Instance()->PostEvent(EventID::RequestConfirmItem);
  Seconds(0.6);
  EventDispatcher::Instance()->PostEvent(EventID::FinishLevel);
  // Between FinishLevel and WinLevel the tap has to do nothing. The same tap after the win opens
  // the list.
  Tap(hud->btnListLevel.Get());
  EXPECT_TRUE(lists.empty());
  EventDispatcher::Instance()->PostEvent(EventID::WinLevel);
  // A second win must change nothing: the end screen's medium rectangle is still requested once.
  EventDispatcher::Instance()->PostEvent(EventID::WinLevel);
  EXPECT_EQ(hud->cgSelectItem->alpha, 0);
  // Alpha 0 alone is not enough, since an invisible group that blocks raycasts would still swallow
  // the touches meant for what lies beneath it.
  EXPECT_FALSE(hud->cgSelectItem->blocksRaycasts);
  EXPECT_FALSE(Active(hud->btnHint));
  EXPECT_TRUE(Active(hud->btnNext));
  EXPECT_TRUE(Active(hud->btnReplay));
  EXPECT_EQ(ads->Count("ShowMREC EndScreen EndScreen"), 1);
  Tap(hud->btnListLevel.Get());
  EXPECT_EQ(lists.size(), 1u);

  auto& replays = Listen(EventID::Replay);
  Tap(hud->btnReplay.Get());
  EXPECT_EQ(replays.size(), 1u);
  EXPECT_FALSE(Active(hud->btnNext));
}

// Holds the interstitial's answer until the current stage has changed from level 1 to level 2,
// then looks for the level in the report.
TEST_F(GameScreensTest, TheWinsInterstitialAnsweringLaterIsReportedForTheLevelWon) {
  LoadGame();
  EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
  ads->interReady = true;
  ads->hold = true;
  events.clear();
  EventDispatcher::Instance()->PostEvent(EventID::WinLevel);  // the controller then makes level 2 current
  ASSERT_EQ(DataManager::Instance()->CurrentStage()->level, 2);
  EXPECT_EQ(ads->Count("ShowInterstitial level_1 1"), 1);
  ASSERT_EQ(ads->pending.size(), 1u);
  // The answer arrives with level 2 current. The report must carry the number kept at the time of
  // the request, not one read now.
  ads->pending[0](AdEvent::Success);
  EXPECT_NE(std::find(events.begin(), events.end(), "af:af_inters_displayed level=1"), events.end())
      << testing::PrintToString(events);
}

// Steps through the transition: still no request at 1.15 s, one by 1.25 s, and the overlay gone by
// 1.55 s.
TEST_F(GameScreensTest, TheInterstitialBetweenStepsIsAskedForBehindTheOverlayWhichGoesBeforeItsFadeEnds) {
  LoadGame();
  EventDispatcher::Instance()->PostEvent(EventID::ShowInterBetweenStep);
  CanvasGroup* overlay = hud->cvInter.Get();
  ASSERT_TRUE(overlay);
  EXPECT_TRUE(overlay->gameObject().activeSelf());
  Seconds(1.15);
  EXPECT_EQ(ads->Count("ShowBackfill"), 0);
  Seconds(0.1);
  EXPECT_EQ(ads->Count("ShowBackfill"), 1);
  // Checked at the moment of the request: the overlay is already partly transparent, so it is not
  // waiting for the advert to answer.
  EXPECT_LT(overlay->alpha, 0.8f);
  Seconds(0.3);
  EXPECT_FALSE(overlay->gameObject().activeSelf());
}

// Index 1 is level 2 and index 2 the third stage. The same button is tapped with that stage locked
// and then unlocked.
TEST_F(GameScreensTest, TheHintAtLevelTwoIsPostedOnlyWhileTheThirdStageIsLocked) {
  LoadGame();
  auto& hints = Listen(EventID::ShowHint);
  StageAt(1).isUnlocked = true;
  DataManager::Instance()->SetCurrentStage(Stages().list[1]);
  Tap(hud->btnHint.Get());
  EXPECT_EQ(hints.size(), 1u);
  EXPECT_FALSE(Active(hud->btnHint));
  StageAt(2).isUnlocked = true;
  // The button is hidden by now, but Tap still runs its handler. The count stays at 1 because of
  // what the handler decides, not because the tap was lost.
  Tap(hud->btnHint.Get());
  EXPECT_EQ(hints.size(), 1u);
}

TEST_F(GameScreensTest, RemoteValuesThatArriveWhileALevelIsOnScreenAreAppliedWhenHomeComesBack) {
  LoadGame();
  Seconds(1.5);  // home is up
  EventDispatcher::Instance()->PostEvent(EventID::InitLevel);
  Seconds(0.5);
  ASSERT_FALSE(home->gameObject().activeSelf());
  Config().backgroundImage = 2;
  // Home is inactive when this arrives, so the new background has to be picked up when it is shown
  // again.
  EventDispatcher::Instance()->PostEvent(EventID::LoadFirebaseDone);
  EventDispatcher::Instance()->PostEvent(EventID::ShowHome);
  Seconds(0.5);
  ASSERT_EQ(home->listBg.size(), 4u);
  // Exactly one of the four backgrounds may be on, the one whose index is the configured 2.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(home->listBg[i]->activeSelf(), i == 2) << i;

  // On the first open each press of play is reported with the background.
  events.clear();
  Tap(home->btnPlay.Get());
  Tap(home->btnPlay.Get());
  EXPECT_EQ(std::count(events.begin(), events.end(), "click_playbutton background=2"), 2);
}

TEST_F(GameScreensTest, TheLevelGridShowsLocksScrollsToTheCurrentLevelAndHasNoBackButtonOnTheLast) {
  LoadGame();
  // Unlocks indices 0 to 12, which makes index 13 the first locked stage and 12 the furthest open
  // one.
  for (size_t i = 0; i <= 12; ++i) StageAt(i).isUnlocked = true;
  DataManager::Instance()->SetCurrentStage(Stages().list[12]);
  EventDispatcher::Instance()->PostEvent(EventID::ShowListLevel);
  Seconds(0.5);
  GridView* grid = list->mGridView.Get();
  ASSERT_TRUE(grid && grid->initialized());
  EXPECT_EQ(grid->itemCount(), static_cast<int>(Stages().list.size()));
  // The grid has three columns, so index 12 is in row 12 / 3 = 4. Four rows lie above it, hence
  // four pitches plus the top padding, within one unit.
  EXPECT_NEAR(grid->scrollOffset(), grid->padding.top + 4 * grid->cellPitch().y, 1)
      << "the row of the 13th level at the top";
  EXPECT_TRUE(Active(list->btnBack));
  // Index 13 sits beside 12 in the top row, so its cell is on screen and can be fetched.
  GameObject* cell = grid->GetShownCell(13);
  ASSERT_TRUE(cell);
  UILevel* locked = cell->GetComponent<UILevel>();
  EXPECT_TRUE(locked->iconLock->activeSelf());
  EXPECT_TRUE(locked->imgLock->activeSelf());
  EXPECT_FALSE(locked->btn->interactable);
  UILevel* open = grid->GetShownCell(12)->GetComponent<UILevel>();
  EXPECT_FALSE(open->iconLock->activeSelf());
  EXPECT_TRUE(open->current->activeSelf());

  auto& inits = Listen(EventID::InitLevel);
  open->GoToLevel();
  EXPECT_EQ(inits.size(), 1u);

  list->Hide();
  Seconds(0.5);
  DataManager::Instance()->SetCurrentStage(Stages().list.back());
  // The back button is decided on showing, so the last stage is made current first and the list is
  // hidden and shown again.
  list->Show();
  EXPECT_FALSE(Active(list->btnBack));
}

// What each back press did, as the trace tells it: "action panel".
std::vector<std::string> BackLines(const TraceCapture& trace) {
  std::vector<std::string> out;
  // A missing field becomes an empty string. A press that waits names no panel and so reads "wait
  // " with the space at its end.
  for (auto& l : trace.OfType("back")) out.push_back(l.value("action", "") + " " + l.value("panel", ""));
  return out;
}

// Opens panels one over another and presses back until only home is left. The events, the panels'
// states and the trace have to agree on each press.
TEST_F(GameScreensTest, TheBackKeyClosesTheTopmostPopupAsItsButtonWouldAndDoesNothingOnHome) {
  TraceCapture trace;
  LoadGame();
  engine->SendBackKey();  // the loading splash stays
  // Longer than the 5 s of a first open's splash, so home has finished appearing. The listeners
  // below are added afterwards and do not hear the ShowHome of the start-up.
  Seconds(6);
  ASSERT_FALSE(SplashUp());
  ASSERT_EQ(home->state(), UIAnimStatus::IsShow);
  auto& hideSetting = Listen(EventID::HideSetting);
  auto& hideLanguage = Listen(EventID::HideLanguage);
  auto& hideList = Listen(EventID::HideListLevel);
  auto& showHome = Listen(EventID::ShowHome);
  // The second after the press lets the closing animation end. A press during one is put off,
  // which would shift the lines of the trace.
  auto back = [&] {
    engine->SendBackKey();
    Seconds(1);
  };

  back();
  EXPECT_EQ(home->state(), UIAnimStatus::IsShow);
  Post(EventID::ShowSetting);
  Seconds(1);
  Post(EventID::ShowLanguage);
  Seconds(1);
  back();
  EXPECT_EQ(hideLanguage.size(), 1u);
  EXPECT_EQ(nav->UIPopupLanguage->state(), UIAnimStatus::IsHide);
  EXPECT_EQ(nav->UISetting->state(), UIAnimStatus::IsShow) << "only the topmost closes";
  back();
  EXPECT_EQ(hideSetting.size(), 1u);
  EXPECT_EQ(nav->UISetting->state(), UIAnimStatus::IsHide);
  Post(EventID::ShowListLevel);
  Seconds(1);
  back();
  EXPECT_EQ(hideList.size(), 1u);
  EXPECT_EQ(list->state(), UIAnimStatus::IsHide);
  back();
  EXPECT_TRUE(showHome.empty());
  EXPECT_EQ(home->state(), UIAnimStatus::IsShow);
  EXPECT_EQ(BackLines(trace), (std::vector<std::string>{"none UISplash", "none UIHome", "close UIPopupLanguage",
                                                        "close UISetting", "close UIListLevel", "none UIHome"}));
}

// Presses back twice on a level with the level grid open: the first press may close only the grid,
// and the second has to leave for home.
TEST_F(GameScreensTest, OnALevelTheBackKeyIsTheHudsHomeButtonOnceNothingIsOpen) {
  TraceCapture trace;
  LoadGame();
  Seconds(6);
  Post(EventID::InitLevel);
  Seconds(3);
  ASSERT_EQ(home->state(), UIAnimStatus::IsHide);
  ASSERT_TRUE(Active(hud->btnHome));
  auto& showHome = Listen(EventID::ShowHome);
  Post(EventID::ShowListLevel);
  Seconds(1);
  engine->SendBackKey();
  Seconds(1);
  EXPECT_TRUE(showHome.empty()) << "the level grid over the HUD closes first";
  EXPECT_EQ(list->state(), UIAnimStatus::IsHide);
  // Earlier steps may have hidden the medium rectangle too, so the test compares the count before
  // and after the press instead of expecting a total.
  const int mrecHides = ads->Count("HideMREC");
  engine->SendBackKey();
  Seconds(1);
  EXPECT_EQ(showHome.size(), 1u);
  EXPECT_EQ(ads->Count("HideMREC"), mrecHides + 1) << "as the home button does";
  EXPECT_EQ(home->state(), UIAnimStatus::IsShow);
  EXPECT_EQ(BackLines(trace), (std::vector<std::string>{"close UIListLevel", "home UIIngame"}));
}

// Two popups on which back does more than close: one tries the network again, the other has to
// count as a refusal and not as a rating.
TEST_F(GameScreensTest, TheBackKeyDeclinesTheRateOfferAndRetriesTheConnectionOnTheNoInternetPopup) {
  auto net = std::make_unique<FakeNetwork>();
  // The platform takes ownership below. This plain pointer lets the test change the connection
  // later and is valid until TearDown replaces the network.
  FakeNetwork* network = net.get();
  network->value = NetworkReachability::NotReachable;
  Platform::SetNetwork(std::move(net));
  LoadGame();
  Seconds(6);
  auto* internet = nav->UIPopupInternet.Get();
  ASSERT_TRUE(internet);
  Post(EventID::InternetConnection, false);
  Seconds(1);
  ASSERT_EQ(internet->Status(), UIAnimStatus::IsShow);
  engine->SendBackKey();
  Seconds(1);
  EXPECT_EQ(internet->Status(), UIAnimStatus::IsShow) << "no way past it without a connection";
  network->value = NetworkReachability::ReachableViaLocalAreaNetwork;
  engine->SendBackKey();
  Seconds(1);
  EXPECT_EQ(internet->Status(), UIAnimStatus::IsHide);

  auto* rate = nav->UIPopupRate.Get();
  ASSERT_TRUE(rate);
  rate->Show();
  Seconds(1);
  const int mrecHides = ads->Count("HideMREC");
  engine->SendBackKey();
  Seconds(1);
  EXPECT_EQ(rate->state(), UIAnimStatus::IsHide);
  EXPECT_EQ(ads->Count("HideMREC"), mrecHides + 1);
  // A stored rating would stop the offer for good, so declining must not write the key.
  EXPECT_FALSE(Preferences::Get().HasKey("rate")) << "closing is no rating: the offer may come again";
}

// Presses back twice while the settings are still sliding in, and checks that the two end up as
// one close once the panel is at rest.
TEST_F(GameScreensTest, BackPressesDuringAPanelsAnimationAreHandledOnceAfterIt) {
  TraceCapture trace;
  LoadGame();
  Seconds(6);
  auto& hideSetting = Listen(EventID::HideSetting);
  Post(EventID::ShowSetting);
  // Two frames are enough to start the animation but not to end it, which the next check makes
  // sure of.
  Frames(2);
  ASSERT_EQ(nav->UISetting->state(), UIAnimStatus::IsAnimationShow);
  engine->SendBackKey();
  Frames(1);
  engine->SendBackKey();
  EXPECT_TRUE(hideSetting.empty());
  Seconds(2);
  EXPECT_EQ(hideSetting.size(), 1u);
  EXPECT_EQ(nav->UISetting->state(), UIAnimStatus::IsHide);
  EXPECT_EQ(home->state(), UIAnimStatus::IsShow) << "the second press did not go on to anything else";
  // A single "wait " line for two presses: the second joins the one already waiting. Handled
  // separately, it would have reached home after the settings closed.
  EXPECT_EQ(BackLines(trace), (std::vector<std::string>{"wait ", "close UISetting"}));
}

// The back key once on every screen and popup the player can be on: what the
// trace says it did and what is on screen after it.
enum class Opened {
  Splash, Home, Grid, Settings, LanguageOverSettings, Rate, NoInternet,
  Level, GridOverLevel, SettingsOverLevel, Question, Advert, Won,
};
// The name becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct BackCase {
  const char* name;
  Opened opened;
  const char* line;  // the back line of the trace: "action panel"
};

// GameScreensTest already is a test fixture, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class BackKeyTest : public GameScreensTest, public ::testing::WithParamInterface<BackCase> {};

// Brings the game into the state of the case, presses back once, then checks the trace line,
// whether home was asked for, and the panels left on screen.
TEST_P(BackKeyTest, DoesWhatThatScreensOwnWayBackDoes) {
  const BackCase& c = GetParam();
  auto net = std::make_unique<FakeNetwork>();
  FakeNetwork* network = net.get();
  Platform::SetNetwork(std::move(net));
  LoadGame();
  auto show = [&](EventID id) {
    Post(id);
    Seconds(1);
  };
  const bool onLevel = c.opened >= Opened::Level;
  // The splash case has to press while the splash is up. The others wait until it has gone and
  // home is at rest.
  if (c.opened != Opened::Splash) Seconds(6);
  if (onLevel) {
    Post(EventID::InitLevel);
    Seconds(3);
    ASSERT_EQ(home->state(), UIAnimStatus::IsHide);
  }
  switch (c.opened) {
    case Opened::Grid:
    case Opened::GridOverLevel: show(EventID::ShowListLevel); break;
    case Opened::Settings:
    case Opened::SettingsOverLevel: show(EventID::ShowSetting); break;
    case Opened::LanguageOverSettings:
      show(EventID::ShowSetting);
      show(EventID::ShowLanguage);
      break;
    case Opened::Rate:
      nav->UIPopupRate->Show();
      Seconds(1);
      break;
    case Opened::NoInternet:
      network->value = NetworkReachability::NotReachable;
      Post(EventID::InternetConnection, false);
      Seconds(1);
      break;
    case Opened::Question: show(EventID::AskSpecialStep); break;
    // A stopped clock is how a full-screen advert looks to the game here, and the back key then
    // answers "none advert".
    case Opened::Advert: Time::SetTimeScale(0); break;
    case Opened::Won:
      Post(EventID::WinLevel);
      Seconds(3);
      ASSERT_TRUE(Active(hud->btnNext));
      break;
    default: break;
  }
  // Capturing and listening begin only now, so the steps that opened the screen leave nothing in
  // the results.
  TraceCapture trace;
  auto& shownHome = Listen(EventID::ShowHome);
  engine->SendBackKey();
  Frames(1);
  // The press has been handled in the frame above. The clock must run again, or the panels would
  // not move in the wait below and the stopped time would outlast this case.
  Time::SetTimeScale(1);
  // Under the splash home comes by itself a moment later; elsewhere the panels move for a while.
  if (c.opened != Opened::Splash) Seconds(1);
  EXPECT_EQ(BackLines(trace), std::vector<std::string>{c.line});

  // The expected line also tells where the player should end up: one starting with "home" needs
  // exactly one ShowHome, and the others none.
  const bool wentHome = std::string(c.line).starts_with("home");
  EXPECT_EQ(shownHome.size(), wentHome ? 1u : 0u);
  if (c.opened == Opened::Splash) {
    EXPECT_TRUE(SplashUp());
  } else if (onLevel && !wentHome) {
    // Reached by the level cases whose line does not start with "home", such as the grid, the
    // question and the advert.
    EXPECT_EQ(home->state(), UIAnimStatus::IsHide) << "the level stays";
  } else {
    EXPECT_EQ(home->state(), UIAnimStatus::IsShow);
  }
  switch (c.opened) {
    case Opened::Grid:
    case Opened::GridOverLevel: EXPECT_EQ(list->state(), UIAnimStatus::IsHide); break;
    case Opened::Settings:
    case Opened::SettingsOverLevel: EXPECT_EQ(nav->UISetting->state(), UIAnimStatus::IsHide); break;
    case Opened::LanguageOverSettings:
      EXPECT_EQ(nav->UIPopupLanguage->state(), UIAnimStatus::IsHide);
      EXPECT_EQ(nav->UISetting->state(), UIAnimStatus::IsShow);
      break;
    case Opened::Rate: EXPECT_EQ(nav->UIPopupRate->state(), UIAnimStatus::IsHide); break;
    // The network is still unreachable, so the retry fails and the popup has to stay.
    case Opened::NoInternet: EXPECT_EQ(nav->UIPopupInternet->Status(), UIAnimStatus::IsShow); break;
    case Opened::Question: EXPECT_TRUE(hud->popupAsk->activeSelf()) << "the question waits for its answer"; break;
    default: break;
  }
}

// One test for each state in Opened, named after its case by the function at the end. A new state
// needs a row here, and a branch in the first switch if it has to be opened.
INSTANTIATE_TEST_SUITE_P(
    EveryScreen, BackKeyTest,
    ::testing::Values(BackCase{"splash", Opened::Splash, "none UISplash"},
                      BackCase{"home", Opened::Home, "none UIHome"},
                      BackCase{"grid", Opened::Grid, "close UIListLevel"},
                      BackCase{"settings", Opened::Settings, "close UISetting"},
                      BackCase{"language_over_settings", Opened::LanguageOverSettings, "close UIPopupLanguage"},
                      BackCase{"rate", Opened::Rate, "close UIPopupRate"},
                      BackCase{"no_internet", Opened::NoInternet, "retry UIPopupInternet"},
                      BackCase{"level", Opened::Level, "home UIIngame"},
                      BackCase{"grid_over_level", Opened::GridOverLevel, "close UIListLevel"},
                      BackCase{"settings_over_level", Opened::SettingsOverLevel, "close UISetting"},
                      BackCase{"special_step_question", Opened::Question, "none popupAsk"},
                      BackCase{"full_screen_advert", Opened::Advert, "none advert"},
                      BackCase{"won_level", Opened::Won, "home UIIngame"}),
    [](const ::testing::TestParamInfo<BackCase>& back) { return std::string(back.param.name); });

}  // namespace
}  // namespace mk::test
