// Reminders on the notification channel and the store review flow.
#include "ServiceTestSupport.h"
#include "TraceCapture.h"
#include "engine/Random.h"
#include "services/InAppReviewClient.h"
#include "services/NotificationManager.h"

namespace mk::test {
namespace {

class ReminderTest : public ServiceTest {
 protected:
  // Settings only reach the simulators through LoadData, so a test may still change them until it
  // calls StartGame.
  ReminderTest() {
    settings.timeZone = "Europe/Berlin";
    settings.clockStart = *LocalTime::ParseIso("2026-03-09T22:00:00+01:00");  // a Monday night
  }
  void StartGame() {
    LoadData();
    Create("NotificationManager")->AddComponent<NotificationManager>();
    // Gives the new component its first frame, in which it can start.
    Frames(1);
  }
  // Reads the stored schedule afresh on every call and flattens each entry to "id fireTime
  // channel", so one comparison covers all three fields.
  static std::vector<std::string> Schedule() {
    std::vector<std::string> out;
    for (const auto& n : ReadJson("notifications.json"))
      out.push_back(std::to_string(n["id"].get<int>()) + " " + n["fireTime"].get<std::string>() + " " +
                    n["channel"].get<std::string>());
    return out;
  }
};

TEST_F(ReminderTest, AFinishedLevelSchedulesThreeRemindersAtEightLocalTime) {
  StartGame();
  // This stage has index 3 and level 4. The reminder speaks of the level just passed, hence "level
  // 3" in the text below.
  DataManager::Instance()->SetCurrentStage(DataManager::Instance()->stagesAsset->list[3]);
  NotificationManager::SetupLocalPush();
  // One, three and seven days after Monday 9 March, at 08:00 in the device's zone.
  const std::vector<std::string> expected{"10001 2026-03-10T08:00:00+01:00 LocalPush",
                                          "10002 2026-03-12T08:00:00+01:00 LocalPush",
                                          "10003 2026-03-16T08:00:00+01:00 LocalPush"};
  EXPECT_EQ(Schedule(), expected);
  // "1000" is the common start of 10001, 10002 and 10003, so one count covers all of them.
  EXPECT_EQ(logs.Count("[Notify] SendWithExplicitID 1000", log::Level::Warning), 3);
  for (const auto& n : ReadJson("notifications.json")) {
    EXPECT_EQ(n["title"], "Makeover");
    const std::string text = n["text"];
    EXPECT_TRUE(text == "Yesterday, you pass level 3, let's make new goals!" ||
                text == Mobile_Notification::content_2 || text == Mobile_Notification::content_3)
        << text;
  }
  // A second finish the same day replaces them.
  Seconds(60);
  // The date is still 9 March, so the fire times come out the same and the three ids are updated,
  // not added a second time.
  NotificationManager::SetupLocalPush();
  EXPECT_EQ(Schedule(), expected);
  EXPECT_EQ(logs.Count("[Notify] UpdateScheduled 1000", log::Level::Warning), 3);
}

TEST_F(ReminderTest, AWonLevelSchedulesThemTooOnceTheNextStageIsCurrent) {
  StartGame();
  // As the game controller does in the normal band: the next stage becomes current.
  EventConnection next = EventDispatcher::Instance()->RegisterListener(
      EventID::WinLevel, EventCallback::Custom(nullptr, "next", [](const EventParam&) {
        DataManager::Instance()->SetCurrentStage(DataManager::Instance()->stagesAsset->list[1]);
      }));
  EventDispatcher::Instance()->PostEvent(EventID::WinLevel);
  // No frame runs between the post and this check, so the scheduling has to happen within
  // PostEvent itself.
  EXPECT_EQ(Schedule().size(), 3u);
  for (const auto& n : ReadJson("notifications.json")) {
    const std::string text = n["text"];
    // A leftover "{0}" would be an unfilled placeholder. "level 0" would mean the text was built
    // while the first stage, index 0, was still current; with list[1] it names level 1.
    EXPECT_TRUE(text.find("{0}") == std::string::npos && text.find("level 0") == std::string::npos) << text;
  }
}

TEST_F(ReminderTest, TheFireTimeFollowsDaylightSavingAndTheDeviceZone) {
  settings.clockStart = *LocalTime::ParseIso("2026-03-27T23:30:00+01:00");  // Friday; clocks go forward on Sunday
  StartGame();
  NotificationManager::SetupLocalPush();
  // The hour stays at 08:00 while the offset moves from +01:00 to +02:00. From the first reminder
  // to the second is therefore 47 hours, not 48, so adding whole days in seconds would miss the
  // hour.
  EXPECT_EQ(Schedule(), (std::vector<std::string>{"10001 2026-03-28T08:00:00+01:00 LocalPush",
                                                  "10002 2026-03-30T08:00:00+02:00 LocalPush",
                                                  "10003 2026-04-03T08:00:00+02:00 LocalPush"}));
}

TEST_F(ReminderTest, ARestartCancelsWhatIsPendingAndADeliveredReminderIsNotScheduledAgain) {
  StartGame();
  NotificationManager::SetupLocalPush();
  // Only the engine is replaced; the data folder with the pending reminders stays.
  engine = std::make_unique<Engine>();
  {
    // The phone kept the three from the last run; the new start cancels them.
    TraceCapture trace;
    // The capture is opened first because the cancelling happens during this start.
    StartGame();
    std::vector<int> cancelled;
    for (auto& l : trace.OfType("notification"))
      if (l["op"] == "cancelled") cancelled.push_back(l["id"].get<int>());
    EXPECT_EQ(cancelled, (std::vector<int>{10001, 10002, 10003}));
  }
  EXPECT_TRUE(Schedule().empty());

  // A reminder still reported as delivered stays as it is.
  settings.clockJumps.push_back({2, 24 * 3600.0, std::nullopt});
  // The clock jump is set before this start because LoadData applies the settings. It puts the
  // device a day ahead two seconds in, on 10 March at about 22:00.
  engine = std::make_unique<Engine>();
  StartGame();
  NotificationManager::SetupLocalPush();
  Seconds(3);  // the next morning has come
  // Drops the messages of the first scheduling, so the counts below belong to the second call
  // alone.
  logs.Clear();
  NotificationManager::SetupLocalPush();
  EXPECT_EQ(logs.Count("[Notify] Status of 10001: Delivered", log::Level::Warning), 1);
  // 10002 and 10003 are due on 12 and 16 March, still ahead, and are updated; 10001 was due at
  // 08:00 and has gone out.
  EXPECT_EQ(logs.Count("[Notify] UpdateScheduled", log::Level::Warning), 2);
}

class ReviewTest : public ServiceTest {
 protected:
  InAppReviewClient* Client() {
    LoadData();
    return Create("Review")->AddComponent<InAppReviewClient>();
  }
};

TEST_F(ReviewTest, AShownDialogEndsTheFlowWhenItCloses) {
  InAppReviewClient* review = Client();
  RoutineHandle h = review->StartRequestReview();
  // Just past the 0.5 s review latency, so the request has been answered.
  Seconds(0.6);
  EXPECT_GT(review->playReviewInfo, 0);
  Seconds(1);
  EXPECT_TRUE(engine->IsRoutineRunning(h.id));  // the dialog is up
  // 3.6 s after the start, the 2 s dialog has closed; the routine ends and the review info is back
  // to 0.
  Seconds(2);
  EXPECT_EQ(review->playReviewInfo, 0);
  EXPECT_FALSE(engine->IsRoutineRunning(h.id));
}

TEST_F(ReviewTest, AFailedRequestEndsQuietlyAndTwoRequestsHaveTheirOwnClients) {
  // Has to be set before Client, which applies the settings.
  settings.reviewOutcome = "requestError";
  InAppReviewClient* review = Client();
  RoutineHandle a = review->StartRequestReview();
  auto first = review->reviewManager;
  RoutineHandle b = review->StartRequestReview();
  EXPECT_NE(review->reviewManager, first);
  // Whatever was logged up to here does not count; the failures themselves must add no line.
  logs.Clear();
  Seconds(1);
  EXPECT_EQ(review->playReviewInfo, 0);
  EXPECT_FALSE(engine->IsRoutineRunning(a.id));
  EXPECT_FALSE(engine->IsRoutineRunning(b.id));
  EXPECT_TRUE(logs.lines().empty());
}

}  // namespace
}  // namespace mk::test
