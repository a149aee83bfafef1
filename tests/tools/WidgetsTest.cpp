/*
 * Tests the tools that run on time or on a press: the countdown, the spawner, the 2D button and
 * the page-curl step. Each test builds its objects, sets the fields, and then advances the game by
 * whole frames of 1/60 s, so durations are checked as frame counts, often one frame either side of
 * the expected moment. Results are read from the visible objects, the event recorder, the list of
 * requested sounds or the log.
 */
#include "ToolTestSupport.h"
#include "engine/content/Prefab.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/UiActions.h"
#include "engine/ui/UiTypes.h"
#include "tools/AutoSpawnObject.h"
#include "tools/Button2D.h"
#include "tools/TimerGamePlay.h"
#include "tools/PageCurlStep.h"
#include "engine/book/PageCurlBook.h"

namespace mk::test {
namespace {

// An empty component that only runs routines, so that the countdown belongs to an object other
// than the timer, as when a level starts it.
class Host : public Component {};

class TimerTest : public ToolTest {
 protected:
  // The bell starts hidden and the number visible but unset; what the player sees is decided only
  // once TimerStart runs.
  TimerGamePlay* MakeTimer(int number) {
    GameObject* o = Create("Timer");
    auto* timer = o->AddComponent<TimerGamePlay>();
    timer->number = number;
    timer->bell = Ref<GameObject>(Create("Bell", &o->transform(), false));
    timer->text = Ref<TextMesh>(Create("Number", &o->transform())->AddComponent<TextMesh>());
    return timer;
  }
  // What the player sees: the number, or "bell".
  static std::string Shown(const TimerGamePlay* t) {
    if (t->bell && t->bell->activeSelf()) return t->text->gameObject().activeSelf() ? "both" : "bell";
    return t->text->gameObject().activeSelf() ? t->text->text : "nothing";
  }
};

// A count of n takes n + 1 seconds. From 3 the loop runs 60 + 60 + 60 + 59 = 239 frames, and the
// routine must still be alive; frame 240 ends it. From 0 the bell shows at once and the run lasts
// 60 frames.
TEST_F(TimerTest, CountsDownOneNumberASecondThenRingsAndEndsASecondLater) {
  struct Case {
    int number;
    std::vector<std::string> seconds;  // shown at the start of each second
  };
  for (const Case& c : {Case{3, {"3", "2", "1", "bell"}}, Case{0, {"bell"}}}) {
    SCOPED_TRACE(c.number);
    TimerGamePlay* timer = MakeTimer(c.number);
    Host* host = Create("Level")->AddComponent<Host>();
    // The routine runs up to its first wait inside this call, which is why the first number can be
    // checked before any frame.
    RoutineHandle run = host->StartRoutine(timer->TimerStart());
    for (size_t s = 0; s < c.seconds.size(); ++s) {
      EXPECT_EQ(Shown(timer), c.seconds[s]) << "second " << s;
      Frames(s + 1 < c.seconds.size() ? 60 : 59);
    }
    EXPECT_TRUE(engine->IsRoutineRunning(run.id)) << "one frame before its end";
    Frames(1);
    EXPECT_FALSE(engine->IsRoutineRunning(run.id));
    // The number counts on past zero, and -1 marks a finished timer. A later run therefore
    // completes inside StartRoutine, which then gives back an empty handle.
    EXPECT_EQ(timer->number, -1);
    // The count is not restored: a second run ends at once.
    EXPECT_FALSE(host->StartRoutine(timer->TimerStart()));
  }
}

TEST_F(TimerTest, GameTimeDrivesItAndAMissingPartIsLoggedOnce) {
  TimerGamePlay* timer = MakeTimer(2);
  timer->bell = Ref<GameObject>();
  Host* host = Create("Level")->AddComponent<Host>();
  RoutineHandle run = host->StartRoutine(timer->TimerStart());
  Time::SetTimeScale(0);  // an advert is up
  Frames(300);
  EXPECT_EQ(Shown(timer), "2");
  Time::SetTimeScale(1);
  // 180 frames are the full 2 + 1 seconds, so none of the 300 frames at time scale 0 counted. The
  // missing bell does not stop the run from reaching its end.
  Frames(180);
  EXPECT_FALSE(engine->IsRoutineRunning(run.id));
  EXPECT_EQ(logs.Count("[TimerGamePlay] Timer has no bell"), 1);
}

TEST_F(TimerTest, ARunOnAnotherHostStopsQuietlyWhenTheTimerGoes) {
  TimerGamePlay* timer = MakeTimer(3);
  Host* host = Create("Level")->AddComponent<Host>();
  RoutineHandle run = host->StartRoutine(timer->TimerStart());
  scene().Destroy(&timer->gameObject());
  // 61 frames go just past the first one-second wait, the point where the routine resumes and has
  // to notice that its timer is gone.
  Frames(61);
  EXPECT_FALSE(engine->IsRoutineRunning(run.id));
}

class SpawnTest : public ToolTest {
 protected:
  void SetUp() override {
    ToolTest::SetUp();
    effect = Create("Clipping", nullptr, false);  // a template, kept out of play
    parent = Create("Effects");
    point = Create("Blade");
    point->transform().SetPosition({2, 1, 0});
    spawner = Create("Razor")->AddComponent<AutoSpawnObject>();
    spawner->spawnObj = Ref<GameObject>(effect);
    spawner->spawnParent = Ref<GameObject>(parent);
    spawner->spawnPos = Ref<GameObject>(point);
  }
  // "Effects" starts without children, so its child count is the number of living copies.
  int Copies() const { return parent->transform().childCount(); }

  GameObject* effect = nullptr;
  GameObject* parent = nullptr;
  GameObject* point = nullptr;
  AutoSpawnObject* spawner = nullptr;
};

TEST_F(SpawnTest, SpawnsOnItsPeriodAtMostOneAFrame) {
  struct Case {
    float spawnTime;
    int frames;
    int copies;
  };
  // 1/60 s frames: a period of 0.05 s is 3 frames; one shorter than a frame still gives one a frame.
  for (Case c : {Case{0.05f, 30, 10}, Case{0.001f, 30, 30}, Case{0.f, 5, 5}, Case{1.f, 59, 0}}) {
    SCOPED_TRACE(c.spawnTime);
    // Goes from the last child down, because removing one shifts those after it. The removal is
    // immediate so that the next case starts from a count of zero.
    for (int i = parent->transform().childCount(); i-- > 0;)
      scene().DestroyImmediate(&parent->transform().GetChild(i)->gameObject());
    // Stopping keeps the gathered time, so without this reset a case would inherit the remainder
    // of the one before.
    spawner->currentTime = 0;
    spawner->spawnTime = c.spawnTime;
    spawner->liveTime = 10;
    spawner->startSpawn();
    Frames(c.frames);
    spawner->stopSpawn();
    EXPECT_EQ(Copies(), c.copies);
  }
}

// Both times fall between frames on purpose, so rounding cannot move the result: 29.4 frames means
// the copy appears on frame 30, and 14.4 means it goes by the fifteenth frame after. The next copy
// would be due near frame 59, outside the 45 frames run here.
TEST_F(SpawnTest, CopiesAppearAtThePointAndLiveTheirTime) {
  spawner->spawnTime = 0.49f;  // 29.4 frames
  spawner->liveTime = 0.24f;   // 14.4 frames
  spawner->isSpawning = true;
  Frames(29);
  EXPECT_EQ(Copies(), 0);
  Frames(1);
  ASSERT_EQ(Copies(), 1);
  GameObject* copy = &parent->transform().GetChild(0)->gameObject();
  EXPECT_EQ(copy->transform().position(), glm::vec3(2, 1, 0));
  EXPECT_FALSE(copy->activeSelf()) << "as the template is";
  Frames(13);
  EXPECT_EQ(Copies(), 1);
  Frames(2);
  EXPECT_EQ(Copies(), 0);
}

// The period is 59.4 frames. 44 before the stop and 15 after make 59, still too few, and the next
// frame spawns; the 100 stopped frames in between add nothing.
TEST_F(SpawnTest, AStopKeepsTheTimeAlreadyGathered) {
  spawner->spawnTime = 0.99f;
  spawner->liveTime = 10;
  spawner->startSpawn();
  Frames(44);
  spawner->stopSpawn();
  Frames(100);
  EXPECT_EQ(Copies(), 0);
  spawner->startSpawn();
  Frames(15);
  EXPECT_EQ(Copies(), 0);
  Frames(1);
  EXPECT_EQ(Copies(), 1);
}

TEST_F(SpawnTest, WithoutATemplateOrPointNothingIsSpawnedAndItIsLoggedOnce) {
  spawner->spawnPos = Ref<GameObject>();
  // A period of zero tries to spawn every frame, so the ten frames meet the missing point
  // repeatedly while the log may show it once.
  spawner->spawnTime = 0.f;
  spawner->liveTime = 10;
  spawner->startSpawn();
  Frames(10);
  EXPECT_EQ(Copies(), 0);
  EXPECT_EQ(logs.Count("[AutoSpawnObject] Razor has no spawnPos"), 1);

  // Without a parent the copies go to the scene root.
  spawner->spawnPos = Ref<GameObject>(point);
  spawner->spawnParent = Ref<GameObject>();
  const size_t roots = scene().roots().size();
  // Spawning was never stopped, so the restored point takes effect on the very next frame, with
  // one copy.
  Frames(1);
  EXPECT_EQ(scene().roots().size(), roots + 1);
}

TEST_F(ToolTest, Button2DRunsItsCallsOnPressOnly) {
  static const bool registered = [] {
    RegisterPhysics2DTypes();
    return true;
  }();
  (void)registered;
  int presses = 0;
  UiActions::Register("Test.Press", [&presses](GameObject&) { ++presses; });
  PrefabResult r = Prefabs::FromText(R"({"name": "Lever", "components": [
      {"type": "BoxCollider2D"},
      {"type": "Button2D", "action": [{"target": ".", "action": "Test.Press"}]}]})",
                                     "lever.json");
  ASSERT_TRUE(r) << (r.errors.empty() ? "" : r.errors[0]);
  Prefabs::Instantiate(*r.root);
  // Gives the new collider and button a frame before the first press.
  Frames(1);
  Press({0, 0});
  Frames(1);
  EXPECT_EQ(presses, 1);
  Lift({0, 0});
  Frames(1);
  EXPECT_EQ(presses, 1);
  Press({3, 3});  // beside it
  Frames(1);
  EXPECT_EQ(presses, 1);
  // The action table outlives the test and the lambda refers to the local `presses`, so the entry
  // is cleared before that variable goes.
  UiActions::Register("Test.Press", nullptr);
}

TEST_F(ToolTest, Button2DWithoutAColliderSaysItCannotBePressed) {
  Create("Lever")->AddComponent<Button2D>();
  Frames(1);
  EXPECT_EQ(logs.Count("[Button2D] Lever has no 2D collider"), 1);
}

}  // namespace
}  // namespace mk::test

namespace mk::test {
namespace {

TEST_F(ToolTest, APeeledStripSoundsWhileItsPageMovesAndReportsEachForwardTurnHalfASecondLater) {
  // Created asleep so that the book has its size and papers, and the step is beside it, before
  // either wakes.
  GameObject* o = Create("Strip", nullptr, false);
  auto* book = o->AddComponent<PageCurlBook>();
  book->pageSize = {480, 214};
  book->papers = {BookPaper{}, BookPaper{}};
  o->AddComponent<PageCurlStep>();
  o->SetActive(true);
  auto& success = Listen(EventID::CurlSuccess);
  Frames(2);
  EXPECT_TRUE(sounds.empty()) << "a page at rest is silent";
  ASSERT_TRUE(book->TurnForward());
  Frames(1);
  EXPECT_EQ(sounds, std::vector<std::string>{"lot_wax"});
  // The turn takes 0.4 s, the report comes 0.5 s after it.
  Frames(23);
  const size_t during = sounds.size();
  EXPECT_GE(during, 20u) << "asked every frame the page moves";
  // The turn used 1 + 23 = 24 frames, which is 0.4 s, and the report is due 30 frames later, at
  // frame 54. This stops at frame 52, with nothing reported; the next four frames reach 56 and
  // must bring it.
  Frames(28);
  EXPECT_TRUE(success.empty());
  EXPECT_EQ(sounds.size(), during) << "silent once the page lies";
  Frames(4);
  EXPECT_EQ(success.size(), 1u);
  // One turn, one report; the resting page stays silent.
  sounds.clear();
  Frames(60);
  EXPECT_EQ(success.size(), 1u);
  EXPECT_TRUE(sounds.empty());
}

}  // namespace
}  // namespace mk::test
