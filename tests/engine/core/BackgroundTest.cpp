// Going to the background and back: one event whichever platform sends it.
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "TraceCapture.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace mk::test {
namespace {

// Runs one wait on game time and one on real time side by side, and records each pause event it
// hears along with the game time at that moment.
class Sleeper : public Component {
 public:
  std::vector<std::string> heard;
  bool gameWaitDone = false, realWaitDone = false;
  double gameTimeSeen = -1;

  Routine GameWait(double s) {
    co_await WaitForSeconds{s};
    gameWaitDone = true;
  }
  Routine RealWait(double s) {
    co_await WaitForSecondsRealtime{s};
    realWaitDone = true;
  }
  void OnApplicationPause(bool paused) override {
    heard.push_back(paused ? "pause" : "resume");
    gameTimeSeen = Time::time();
  }
};

class Background : public EngineTest {};

// Both waits last 1 second and 0.5 has passed when the pause comes. Two seconds away complete the
// real wait (2.5) but add nothing to the game wait.
TEST_F(Background, NoGameTimePassesWhileAwayAndRealTimeFollowsTheClock) {
  TraceCapture trace;
  auto* s = Create("S")->AddComponent<Sleeper>();
  Frames(1);
  s->StartRoutine(s->GameWait(1.0));
  s->StartRoutine(s->RealWait(1.0));
  Seconds(0.5);
  const double gameBefore = Time::time(), realBefore = Time::unscaledTime();

  engine->SendApplicationPause(true);
  // The repeat must be swallowed: the component hears a single "pause", and the trace holds a
  // single "background".
  engine->SendApplicationPause(true);  // a phone and a minimised window may both say it
  EXPECT_TRUE(engine->inBackground());
  Seconds(2);
  EXPECT_DOUBLE_EQ(Time::time(), gameBefore);
  EXPECT_EQ(Time::deltaTime(), 0.f);
  EXPECT_NEAR(Time::unscaledTime(), realBefore + 2, 1e-6);
  EXPECT_FALSE(s->gameWaitDone) << "a game-time wait stands still in the background";
  EXPECT_TRUE(s->realWaitDone);

  engine->SendApplicationPause(false);
  engine->SendApplicationPause(false);
  // Game time is now 0.5 + 0.4 = 0.9, just short of the wait; the next 0.2 brings it to 1.1.
  Seconds(0.4);
  EXPECT_FALSE(s->gameWaitDone);
  Seconds(0.2);
  EXPECT_TRUE(s->gameWaitDone) << "the game goes on where it stopped";
  EXPECT_EQ(s->heard, (std::vector<std::string>{"pause", "resume"}));

  std::vector<std::string> events;
  for (auto& l : trace.OfType("app")) events.push_back(l.value("event", ""));
  EXPECT_EQ(events, (std::vector<std::string>{"background", "background done", "foreground", "foreground done"}));
}

// An event in the middle of a frame: what runs after it in that frame moves nothing.
class PausesInUpdate : public Component {
 public:
  // Negative until set, so the 0 expected below also proves that Update got past the pause.
  float deltaAfter = -1;
  void Update() override {
    // Acts in one chosen frame only, which the test's third frame reaches.
    if (Time::frameCount() != 3) return;
    gameObject().scene().engine()->SendApplicationPause(true);
    deltaAfter = Time::deltaTime();
  }
};

TEST_F(Background, TheRestOfTheFrameThatGoesAwayIsStill) {
  auto* p = Create("P")->AddComponent<PausesInUpdate>();
  Frames(3);
  EXPECT_EQ(p->deltaAfter, 0.f);
  EXPECT_TRUE(engine->inBackground());
}

}  // namespace
}  // namespace mk::test
