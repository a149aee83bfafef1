// What a setter may do while the tweens update: the update works a frame out
// for many tweens before it writes any of them, so a change a setter makes
// to a later tween, or to its own, must still show in that very frame.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "TweenTestSupport.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"

namespace mk::test {
namespace {

// Tween A runs `act` from its setter in frame 30; tween B, made after A, is
// a linear 0 -> 10 move of an object's x over one second. Where B's x is at
// the end of frame 30 (4.8333 is where frame 29 left it, 5 where frame 30 puts it).
struct LaterCase {
  const char* name;
  std::function<void(Tween& b, GameObject* target)> act;
  float x;
  bool active;
};

const LaterCase kLaterCases[] = {
    {"left_alone", [](Tween&, GameObject*) {}, 5.f, true},
    {"killed", [](Tween& b, GameObject*) { b.Kill(); }, 29.f / 6.f, false},
    {"paused", [](Tween& b, GameObject*) { b.Pause(); }, 29.f / 6.f, true},
    {"given_another_ease", [](Tween& b, GameObject*) { b.SetEase(Ease::InQuad); }, 2.5f, true},
    {"completed", [](Tween& b, GameObject*) { b.Complete(); }, 10.f, false},
    {"killed_by_target", [](Tween&, GameObject* target) { Tweens::KillTarget(&target->transform()); }, 29.f / 6.f,
     false},
    // More tweens than the pool has free slots, so the update's array moves under it.
    {"made_a_page_of_tweens",
     [](Tween&, GameObject*) {
       for (int i = 0; i < 300; ++i) Tweens::Float(0.f, 1.f, 1.f, [](float) {});
     },
     5.f, true},
};

class LaterTweenTest : public TweenTest, public ::testing::WithParamInterface<LaterCase> {
 public:
  // Makes A with `makeA`, which it hands what A must run in frame 30, then
  // the others and B; plays 30 frames and checks where B is.
  void Check(const std::function<void(std::function<void()> act)>& makeA) {
    const LaterCase& c = GetParam();
    GameObject* go = Create("mover");
    Tween b;
    makeA([&] { c.act(b, go); });
    // Enough tweens in between that A and B are worked out together but far apart.
    std::vector<float> others(100);
    for (float& v : others) Tweens::Float(0.f, 1.f, 1.f, [&v](float n) { v = n; });
    b = Tweens::LocalMoveX(go->transform(), 10.f, 1.f).SetEase(Ease::Linear);
    Frames(30);
    EXPECT_NEAR(go->transform().localPosition().x, c.x, 1e-4f);
    EXPECT_EQ(b.IsActive(), c.active);
    EXPECT_NEAR(others.back(), 0.75f, 1e-4f) << "the others move on";  // out-quad at half way
  }
};

TEST_P(LaterTweenTest, ASetterChangesALaterTweenInTheSameFrame) {
  int calls = 0;
  Check([&](std::function<void()> act) {
    Tweens::Float(0.f, 1.f, 1.f, [&calls, act](float) {
      if (++calls == 30) act();
    });
  });
}

// The same changes made by a tween that ends in frame 30, from its completion callback.
TEST_P(LaterTweenTest, ACompletionCallbackChangesALaterTweenInTheSameFrame) {
  Check([](std::function<void()> act) { Tweens::Float(0.f, 1.f, 0.5f, [](float) {}).OnComplete(act); });
}

INSTANTIATE_TEST_SUITE_P(Changes, LaterTweenTest, ::testing::ValuesIn(kLaterCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(TweenTest, ALaterTweenWhoseTargetASetterDestroysIsNeverWrittenAgain) {
  GameObject* go = Create("doomed");
  int calls = 0;
  Tweens::Float(0.f, 1.f, 1.f, [&](float) {
    if (++calls == 10) scene().DestroyImmediate(go);  // freed at once: any write after this is a use after free
  });
  Tween move = Tweens::LocalMove(go->transform(), glm::vec3(5.f), 1.f);
  Frames(20);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(TweenManager::Current()->ActiveCount(), 1u);
}

// A chunk of moves alone is written without any outside code between them,
// and its targets are looked at only once some object has been lost: here
// by a setter earlier in the same frame, then between frames.
TEST_F(TweenTest, AMoverWhoseTargetASetterLosesInALaterChunkOfMoversIsNeverWrittenAgain) {
  std::vector<GameObject*> movers;
  std::vector<Tween> moves;
  // The target is a token of the test's own, so that the mover stays to be looked at.
  auto token = std::make_shared<LifeToken>();
  float xAtLoss = -1;
  int calls = 0;
  Tweens::Float(0.f, 1.f, 1.f, [&](float) {
    if (++calls != 10) return;
    token->Lose();
    xAtLoss = movers[290]->transform().localPosition().x;
  });
  for (int i = 0; i < 300; ++i) {
    movers.push_back(Create("mover"));
    moves.push_back(Tweens::LocalMoveX(movers.back()->transform(), 10.f, 1.f).SetEase(Ease::Linear));
  }
  token->target = movers[290];
  moves[290].SetTarget(token.get(), token);
  Frames(20);
  EXPECT_FALSE(moves[290].IsActive());
  EXPECT_EQ(movers[290]->transform().localPosition().x, xAtLoss);
  EXPECT_NEAR(movers[299]->transform().localPosition().x, 10.f / 3.f, 1e-4f) << "the others move on";
}

// Lost frames before a running move was given it, when no update had a reason to look.
TEST_F(TweenTest, ARunningMoveGivenATargetLostAlreadyIsNeverWrittenAgain) {
  GameObject* go = Create("mover");
  Tween move = Tweens::LocalMoveX(go->transform(), 10.f, 1.f).SetEase(Ease::Linear);
  auto token = std::make_shared<LifeToken>();
  token->Lose();
  Frames(5);
  move.SetTarget(token.get(), token);
  const float x = go->transform().localPosition().x;
  Frames(5);
  EXPECT_FALSE(move.IsActive());
  EXPECT_EQ(go->transform().localPosition().x, x);
}

TEST_F(TweenTest, AMoverFreedBetweenFramesAmongOtherMoversIsNeverWrittenAgain) {
  std::vector<GameObject*> movers;
  std::vector<Tween> moves;
  for (int i = 0; i < 3; ++i) {
    movers.push_back(Create("mover"));
    moves.push_back(Tweens::LocalMoveX(movers.back()->transform(), 10.f, 1.f).SetEase(Ease::Linear));
  }
  Frames(10);
  scene().DestroyImmediate(movers[1]);  // freed at once: any write after this is a use after free
  Frames(20);
  EXPECT_FALSE(moves[1].IsActive());
  EXPECT_NEAR(movers[2]->transform().localPosition().x, 5.f, 1e-4f) << "the others move on";
  EXPECT_EQ(TweenManager::Current()->ActiveCount(), 2u);
}

// One tween ending among many leaves a gap in the update's array for a while
// (it is compacted later); the next tween in its slot must not meet it.
TEST_F(TweenTest, ASlotReusedWhileTheGapOfItsLastTweenRemainsServesOnlyTheNewTween) {
  int x = 0, y = 0;
  std::vector<float> values(10);
  std::vector<Tween> tweens;
  for (float& v : values) tweens.push_back(Tweens::Float(0.f, 1.f, 1.f, [&v](float n) { v = n; }).SetTarget(&x));
  Frames(1);
  tweens[3].Kill();
  Frames(1);  // reclaimed: its slot is free, its record a gap
  float fresh = 0;
  Tween reused = Tweens::Float(0.f, 1.f, 1.f, [&](float n) { fresh = n; }).SetTarget(&y).SetEase(Ease::Linear);
  const float killedAt = values[3];
  Frames(30);
  EXPECT_EQ(values[3], killedAt);
  EXPECT_NEAR(fresh, 0.5f, 1e-4f);
  EXPECT_FALSE(tweens[3].IsActive());
  EXPECT_TRUE(reused.IsActive());
  EXPECT_EQ(TweenManager::Current()->ActiveCount(), 10u);
  EXPECT_EQ(Tweens::KillTarget(&x), 9);
  EXPECT_TRUE(Tweens::IsTweening(&y));
  Seconds(1);
  EXPECT_EQ(fresh, 1.f);
}

// Far past a long delay a tween's end lies between two floats of time; the
// frame that comes within a hair of the end still ends it, on its end value.
TEST_F(TweenTest, ATweenFarPastALongDelayEndsOnTheFrameThatReachesItsEnd) {
  Tween t = TweenValue(10.f, 1.f).SetEase(Ease::Linear).SetDelay(4096.f).OnComplete(Mark("complete"));
  TweenManager& manager = TweenManager::Of(*engine);
  manager.Update(4096.5f, 4096.5f);
  EXPECT_NEAR(value, 5.f, 1e-3f);
  manager.Update(0.4999995f, 0.4999995f);
  EXPECT_EQ(value, 10.f);
  EXPECT_EQ(Count("complete"), 1);
  EXPECT_FALSE(t.IsActive());
}

// A setter pausing tweens around it in the walk: the one before has had
// this frame, the one after has not, and each keeps exactly its time.
TEST_F(TweenTest, TweensPausedFromASetterKeepTheTimeTheyHadInTheWalk) {
  float before = 0, after = 0;
  Tween first = Tweens::Float(0.f, 10.f, 1.f, [&](float v) { before = v; }).SetEase(Ease::Linear);
  Tween last;
  int calls = 0;
  Tweens::Float(0.f, 1.f, 2.f, [&](float) {
    if (++calls != 30) return;
    first.Pause();
    last.Pause();
  });
  last = Tweens::Float(0.f, 10.f, 1.f, [&](float v) { after = v; }).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(before, 5.f, 1e-4f);
  EXPECT_NEAR(after, 29.f / 6.f, 1e-4f);
  Frames(10);
  first.Play();
  last.Play();
  Frames(29);
  EXPECT_NEAR(before, 59.f / 6.f, 1e-4f);
  EXPECT_NEAR(after, 58.f / 6.f, 1e-4f);
  Frames(1);
  EXPECT_FALSE(first.IsActive());
  EXPECT_NEAR(after, 59.f / 6.f, 1e-4f);
}

// What a running tween's own setter does to it, in frame 30 of a linear 0 -> 10 over one second.
struct OwnCase {
  const char* name;
  std::function<void(Tween& self, std::function<void()> update)> act;
  float value;  // after frame 30
  bool ends;
  int completes;
  int updates;  // update callbacks fired by the end of frame 30
  const char* log;
};

const OwnCase kOwnCases[] = {
    {"throws", [](Tween&, auto) { throw std::runtime_error("bad setter"); }, 5.f, true, 0, 0,
     "[Tween] a callback or setter failed, the tween is killed: bad setter"},
    {"completes", [](Tween& self, auto) { self.Complete(); }, 10.f, true, 1, 0, nullptr},
    {"kills", [](Tween& self, auto) { self.Kill(); }, 5.f, true, 0, 0, nullptr},
    // The callback fires from the frame it was given in, as before the write.
    {"gives_itself_an_update_callback", [](Tween& self, auto update) { self.OnUpdate(update); }, 5.f, false, 0, 1,
     nullptr},
};

class OwnSetterTest : public TweenTest, public ::testing::WithParamInterface<OwnCase> {};

TEST_P(OwnSetterTest, ASetterThatControlsItsOwnTweenIsHeardAfterTheWrite) {
  const OwnCase& c = GetParam();
  Tween self;
  int calls = 0;
  self = Tweens::Float(0.f, 10.f, 1.f, [&](float v) {
           value = v;
           if (++calls == 30) c.act(self, Mark("update"));
         })
             .SetEase(Ease::Linear)
             .OnComplete(Mark("complete"));
  float other = 0;
  Tweens::Float(0.f, 1.f, 1.f, [&](float v) { other = v; }).SetEase(Ease::Linear);
  Frames(30);
  EXPECT_NEAR(value, c.value, 1e-4f);
  EXPECT_EQ(self.IsActive(), !c.ends);
  EXPECT_EQ(Count("complete"), c.completes);
  EXPECT_EQ(Count("update"), c.updates);
  if (c.log) {
    EXPECT_TRUE(logs.Contains(c.log));
  }
  EXPECT_NEAR(other, 0.5f, 1e-4f) << "the tween after it moves on";
  const float after = value;
  Frames(1);
  if (c.ends) {
    EXPECT_EQ(value, after);
  }
}

INSTANTIATE_TEST_SUITE_P(Own, OwnSetterTest, ::testing::ValuesIn(kOwnCases),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace mk::test
