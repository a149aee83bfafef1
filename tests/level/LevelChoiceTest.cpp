/*
 * Plays levels whose step list offers a choice or changes while it runs, and checks the list, the
 * current step and the saved steps. The tests answer the level's request events by posting the
 * player's reply, then run frames to the next request or idle step. Two tests load a level file
 * with a group of items or a special step; the last two build bare step lists and drive the
 * cutting of a group directly. Item numbers in events count from 0 within the group, while step
 * numbers index the whole list.
 */
#include "LevelFixture.h"
#include "level/SelectItemInfo.h"
#include "engine/Time.h"
#include "engine/skeleton/Skeleton.h"

namespace mk::test {
namespace {

using K = MakeupStep;

class LevelChoice : public LevelTest {
 protected:
  void Post(EventID id, const EventParam& p = {}) { EventDispatcher::Instance()->PostEvent(id, p); }
  std::string Mouth() { return std::string(level->character->skeleton()->FindSlot("mouth")->AttachmentName()); }
  std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (auto& s : level->stepDatas) out.push_back(s.name);
    return out;
  }
  // Plays DRAG step `i` from its IDLE: the tool onto each target in turn.
  void PlayDrag(int i) {
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_TRUE(RunToIdle(i));
    for (size_t a = 0; a < Step(i).stepInfo.size(); ++a) {
      PutToolAt(i, TargetOf(i, static_cast<int>(a)));
      // Waiting for the area alone is not enough: the level must also have left ACTION before the
      // tool goes to the next target.
      RunUntil([&] { return Area(i, static_cast<int>(a)).isFinish && level->gameState != GameState::ACTION; });
    }
  }
};

TEST_F(LevelChoice, AChoiceOffersItsGroupPlaysThePickAndSavesTheOneShownOnConfirm) {
  // Choice.level.json: First, then a group of lipsticks cut down to `size`, then Last.
  const struct {
    int size, pick, compare;  // compare: another item looked at before confirming, or -1
  } cases[] = {{1, 0, -1}, {2, 1, 0}, {2, 0, 1}, {3, 2, 1}, {3, 0, -1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "group of " << c.size << ", pick " << c.pick << ", compare " << c.compare);
    Restart();
    MakeData();
    // With step 0 already saved, the level opens on the choice instead of on First.
    Saved({{0, K::FOUNDATION}});
    Load("Choice.level.json");
    // The group fills records 1 to 3. A size of 1 erases records 2 and 3, and a size of 3 erases
    // nothing, so Last always follows directly.
    level->stepDatas.erase(level->stepDatas.begin() + 1 + c.size, level->stepDatas.begin() + 4);
    auto& offers = Listen(EventID::SelectItem);
    auto& requests = Listen(EventID::RequestConfirmItem);
    ASSERT_TRUE(RunUntil([&] { return !offers.empty() && !level->isSetup; }));
    EXPECT_EQ(std::any_cast<const SelectItemInfo&>(offers[0]).multipleCount, c.size);
    Post(EventID::ChooseItem, c.pick);
    EXPECT_EQ(level->currentMultipleStep, 1);
    // Item n of the group is record 1 + n, because First stands before it.
    PlayDrag(1 + c.pick);
    ASSERT_TRUE(RunUntil([&] { return level->gameState == GameState::PAUSE && requests.size() == 1; }));
    int shown = 1 + c.pick;
    if (c.compare >= 0) {
      // The second request comes 1.5 s of real time later, also while an advert holds the game's time.
      Time::SetTimeScale(0);
      Post(EventID::ChooseItem, c.compare);
      shown = 1 + c.compare;
      EXPECT_EQ(level->currentStep, shown);
      // At 60 frames a second, 1.5 s is 90 frames: after 88 the request must still be missing,
      // after 91 it must be there.
      Frames(88);
      EXPECT_EQ(requests.size(), 1u);
      Frames(3);
      EXPECT_EQ(requests.size(), 2u);
      Time::SetTimeScale(1);
    }
    Post(EventID::ConfirmItem);
    // The item on show is saved, not the one played. In the case 3, 2, 1 record 3 is played,
    // record 2 is looked at, and record 2 is saved.
    EXPECT_EQ(*Stage().saveStep, (std::vector<StageStepData>{{0, K::FOUNDATION}, {shown, K::LIPSTICK}}));
    EXPECT_EQ(level->currentMultipleStep, 0);
    // The items not chosen are passed over. With a group of 2, the next step played is record 3.
    ASSERT_TRUE(RunToIdle(1 + c.size));
    EXPECT_EQ(Step(1 + c.size).name, "Last");
  }
}

TEST_F(LevelChoice, ASpecialStepSkippedTwiceEndsTheLevelAndTakenIsPlayedInPlace) {
  for (bool take : {false, true}) {
    SCOPED_TRACE(take ? "taken" : "skipped");
    Restart();
    MakeData();
    Load("MainSub.level.json");
    auto& asked = Listen(EventID::SelectMainItem);
    auto& win = Listen(EventID::WinLevel);
    PlayDrag(0);
    ASSERT_TRUE(RunUntil([&] { return asked.size() == 1; }));
    EXPECT_EQ(level->currentStep, 1);
    Post(EventID::ConfirmMainItem, take);
    if (take) {
      // Taking the special step keeps the first half of the hair pair, so records 1 to 3 are the
      // special step, Hair main and Last.
      for (int i = 1; i < 4; ++i) PlayDrag(i);
      ASSERT_TRUE(RunUntil([&] { return !win.empty(); }));
      EXPECT_EQ(Names(), (std::vector<std::string>{"First", "Special", "Hair main", "Last"}));
      EXPECT_EQ(asked.size(), 1u);
      EXPECT_EQ(Stage().saveStep->size(), 4u);
      continue;
    }
    // Skipped: it waits at the end, the group right after it keeps only its second half (its first is
    // never played), and it is asked about once more.
    EXPECT_EQ(Names(), (std::vector<std::string>{"First", "Hair sub", "Last", "Special"}));
    PlayDrag(1);
    PlayDrag(2);
    ASSERT_TRUE(RunUntil([&] { return asked.size() == 2; }));
    EXPECT_EQ(level->currentStep, 3);
    Post(EventID::ConfirmMainItem, false);
    ASSERT_TRUE(RunUntil([&] { return !win.empty(); }));
    // The saved numbers are places in the rearranged list: Hair sub has moved up to 1 and Last to
    // 2.
    EXPECT_EQ(*Stage().saveStep,
              (std::vector<StageStepData>{{0, K::FOUNDATION}, {1, K::HAIR}, {2, K::BLUSH}}))
        << "the special step is never saved";
  }
}

TEST_F(LevelChoice, AChosenItemIsPlayedComparedWithAnotherAndTheShownOneIsSavedOnConfirm) {
  MakeData();
  Saved({{0, K::FOUNDATION}});
  Load("Choice.level.json");
  auto& offers = Listen(EventID::SelectItem);
  auto& requests = Listen(EventID::RequestConfirmItem);
  RunUntil([&] { return !offers.empty() && !level->isSetup; });
  const auto& offer = std::any_cast<const SelectItemInfo&>(offers[0]);
  EXPECT_EQ(offer.step, K::LIPSTICK);
  EXPECT_EQ(offer.multipleCount, 3);

  // The three items are numbered 0 to 2, so 3 is the first number out of range.
  Post(EventID::ChooseItem, 3);  // no such item
  Post(EventID::ConfirmItem);    // nothing was played
  EXPECT_EQ(logs.Count("ChooseItem 3 ignored, the choice has 3 item(s)"), 1);
  EXPECT_EQ(logs.Count("ConfirmItem ignored"), 1);
  EXPECT_EQ(Stage().saveStep->size(), 1u);

  Post(EventID::ChooseItem, 2);
  // Item 2 is record 3, after First and items 0 and 1.
  ASSERT_TRUE(RunToIdle(3));
  Post(EventID::ChooseItem, 0);  // while the item is played: ignored
  EXPECT_EQ(level->currentStep, 3);
  PutToolAt(3, TargetOf(3, 0));
  RunUntil([&] { return level->gameState == GameState::PAUSE && !requests.empty(); });
  EXPECT_EQ(Stage().saveStep->size(), 1u) << "a played item is saved only when confirmed";
  EXPECT_FALSE(Area(3, 0).gameObject().activeSelf());
  EXPECT_EQ(Mouth(), "mouth_smile");

  // Another item shows its finished look without being played, and asks again 1.5 s later.
  Post(EventID::ChooseItem, 1);
  EXPECT_EQ(level->currentStep, 2);
  EXPECT_EQ(Mouth(), "mouth_neutral");
  EXPECT_EQ(level->gameState, GameState::PAUSE);
  Frames(89);
  EXPECT_EQ(requests.size(), 1u);
  Frames(2);
  EXPECT_EQ(requests.size(), 2u);

  Post(EventID::ConfirmItem);
  EXPECT_EQ(*Stage().saveStep, (std::vector<StageStepData>{{0, K::FOUNDATION}, {2, K::LIPSTICK}}));
  Post(EventID::ConfirmItem);
  EXPECT_EQ(Stage().saveStep->size(), 2u) << "a second confirmation saves nothing";
  // Record 4 is Last, the first one after the three items.
  ASSERT_TRUE(RunToIdle(4));
}

// HandleMainSubStep over a group of c HAIR records between two other steps.
TEST_F(LevelChoice, AMainSubGroupKeepsTheHalfThatMatchesTheSpecialStepAnswer) {
  const struct {
    int count;
    bool performed;
    std::vector<std::string> kept;
  } cases[] = {
      {4, true, {"H0", "H1"}}, {4, false, {"H2", "H3"}}, {3, true, {"H0"}},
      {3, false, {"H1", "H2"}}, {1, true, {}},          {1, false, {"H0"}},
  };
  for (auto& c : cases) {
    auto* l = Create("Level")->AddComponent<LevelMakeUp>();
    l->stepDatas.resize(1);
    for (int i = 0; i < c.count; ++i) {
      MakeupStepData d;
      d.name = "H" + std::to_string(i);
      d.makeupStep = K::HAIR;
      d.mainSubStep = true;
      l->stepDatas.push_back(d);
    }
    l->stepDatas.emplace_back().makeupStep = K::BLUSH;
    l->currentStep = 1;
    l->isContinueSpecialStep = c.performed;
    l->HandleMainSubStep();
    // A group is cut down once, however often its records are reached.
    if (l->CurrentRecord()->makeupStep == K::HAIR) l->HandleMainSubStep();
    std::vector<std::string> kept;
    for (auto& d : l->stepDatas)
      if (d.makeupStep == K::HAIR) kept.push_back(d.name);
    EXPECT_EQ(kept, c.kept) << c.count << (c.performed ? " performed" : " declined");
    EXPECT_EQ(l->stepDatas.size(), 2 + c.kept.size());
    // The current step keeps its number, and what stands there is now the first kept record or the
    // step after the group.
    EXPECT_EQ(l->currentStep, 1);
    // Each case removes its level at once, so the next one starts without it.
    l->gameObject().scene().DestroyImmediate(&l->gameObject());
  }
}

TEST_F(LevelChoice, AMainSubGroupCutAwayAtTheEndOfTheListLeadsToTheWin) {
  auto& win = Listen(EventID::WinLevel);
  auto* l = Create("Level")->AddComponent<LevelMakeUp>();
  l->stepDatas.resize(2);
  l->stepDatas[1].makeupStep = K::HAIR;
  l->stepDatas[1].mainSubStep = true;
  // One record with the special step performed keeps nothing, so the step to be set up next lies
  // past the end of the list.
  l->isContinueSpecialStep = true;
  l->gameState = GameState::FINAL;
  l->StartRoutine(l->SetupNextStep(false));
  // No frame has run yet, so the cut must happen before the routine first waits.
  EXPECT_EQ(l->stepDatas.size(), 1u);
  RunUntil([&] { return !win.empty(); }, 600);
  EXPECT_EQ(win.size(), 1u);
}

}  // namespace
}  // namespace mk::test
