#include "EngineFixture.h"
#include "core/TimerManager.h"
#include "core/Util.h"
#include "engine/Time.h"
#include "platform/Services.h"

namespace mk::test {
namespace {

class Timers : public EngineTest {
 protected:
  GameObject* owner = Create("owner");
  std::vector<uint64_t> calls;
  std::function<void()> Record() {
    return [this] { calls.push_back(Time::frameCount()); };
  }
};

TEST_F(Timers, NegativeNeverZeroNextFrameRepeatUntilStopped) {
  Frames(1);
  TimerManager::DelayCall(owner, -1, Record(), false);
  Frames(5);
  EXPECT_TRUE(calls.empty());

  // Started between frames 6 and 7: it waits for the end of frame 7, so it
  // fires once, in frame 8.
  TimerManager::DelayCall(owner, 0, Record(), false);
  Frames(3);
  EXPECT_EQ(calls, (std::vector<uint64_t>{8}));

  calls.clear();
  RoutineHandle h = TimerManager::DelayCall(owner, 2, Record(), true);  // after frame 9
  Seconds(6);
  EXPECT_EQ(calls, (std::vector<uint64_t>{129, 249, 369}));
  TimerManager::StopDelayCall(h);
  Seconds(4);
  EXPECT_EQ(calls.size(), 3u);
  TimerManager::StopDelayCall({});  // an empty handle does nothing
}

TEST_F(Timers, ZeroDelayStartedInsideAFrameFiresInTheNextOne) {
  struct Starter : Component {
    std::function<void()> cb;
    bool done = false;
    void Update() override {
      if (!done) TimerManager::DelayCall(this, 0, cb, false);
      done = true;
    }
  };
  Create("s")->AddComponent<Starter>()->cb = Record();
  Frames(3);
  EXPECT_EQ(calls, (std::vector<uint64_t>{2}));
}

TEST_F(Timers, DelaysKeepTheirRealLengthWhateverTheTimeScale) {
  for (float scale : {0.f, 2.f}) {
    calls.clear();
    Time::SetTimeScale(scale);
    uint64_t start = Time::frameCount();
    TimerManager::DelayCall(owner, 1, Record(), false);
    Seconds(2);
    EXPECT_EQ(calls, (std::vector<uint64_t>{start + 60})) << "scale " << scale;
  }
}

TEST_F(Timers, StopAfterTheSingletonWasDestroyedDoesNothing) {
  RoutineHandle h = TimerManager::DelayCall(owner, 1, Record(), false);
  scene().Destroy(&TimerManager::Instance()->gameObject());
  Frames(1);
  TimerManager::StopDelayCall(h);
  EXPECT_FALSE(TimerManager::HasInstance());
  Seconds(2);
  EXPECT_TRUE(calls.empty());
}

TEST_F(Timers, ADelayedCallEndsWithItsOwnerButNotWithItsOwnersInactivity) {
  GameObject* other = Create("other");
  RoutineHandle h = TimerManager::DelayCall(owner, 1, Record(), true);
  TimerManager::DelayCall(other, 1, Record(), true);
  other->SetActive(false);  // inactive owners still get their calls
  Seconds(1);
  EXPECT_EQ(calls.size(), 2u);
  scene().Destroy(owner);
  EXPECT_FALSE(engine->IsRoutineRunning(h.id));
  // An owner already gone starts nothing.
  EXPECT_FALSE(TimerManager::DelayCall(owner, 1, Record()));
  Seconds(2);
  EXPECT_EQ(calls.size(), 4u);  // only the other one's
  EXPECT_EQ(engine->RoutineCount(), 1u);
}

// What a delayed call holds goes as its owner goes, never after the owner's memory.
TEST_F(Timers, ADelayedCallsStateGoesWithItsOwnerAtOnce) {
  struct Holder {
    const std::string* name;
    int* freed;
    Holder(const std::string* n, int* f) : name(n), freed(f) {}
    ~Holder() {
      if (!name->empty()) ++*freed;  // reads the owner: ASan sees it if it is gone
    }
  };
  int freed = 0;
  for (bool ownerIsComponent : {false, true}) {
    GameObject* o = Create("target");
    const Object* target = ownerIsComponent ? static_cast<const Object*>(o->AddComponent<Component>()) : o;
    auto holder = std::make_shared<Holder>(&o->name(), &freed);
    TimerManager::DelayCall(target, 1, [holder] {}, true);
    holder.reset();
    scene().DestroyImmediate(o);  // outside a frame: the memory goes now
    EXPECT_EQ(freed, ownerIsComponent ? 2 : 1);
  }
  Frames(1);
}

// Routines of one host are out of reach of every other: handles are not a
// licence to stop someone else's work.
TEST_F(Timers, OnlyTheHostThatStartedARoutineCanStopIt) {
  struct Worker : Component {
    int ticks = 0;
    Routine Tick() {
      for (;;) {
        co_await NextFrame{};
        ++ticks;
      }
    }
  };
  auto* a = owner->AddComponent<Worker>();
  auto* b = Create("b")->AddComponent<Worker>();
  RoutineHandle mine = a->StartRoutine(a->Tick());
  RoutineHandle delayed = TimerManager::DelayCall(owner, 1, Record());
  TimerManager::StopDelayCall(mine);
  b->StopRoutine(mine);
  b->StopRoutine(delayed);
  Frames(60);
  EXPECT_EQ(a->ticks, 60);
  EXPECT_EQ(calls.size(), 1u);
  a->StopRoutine(mine);
  Frames(2);
  EXPECT_EQ(a->ticks, 60);
}

TEST(Connectivity, FollowsReachabilityAndOfflineFlag) {
  auto fake = std::make_unique<FakeNetwork>();
  FakeNetwork* net = fake.get();
  Platform::SetNetwork(std::move(fake));
  net->value = NetworkReachability::NotReachable;
  EXPECT_FALSE(Util::InternetConnection());
  net->value = NetworkReachability::ReachableViaCarrierDataNetwork;
  EXPECT_TRUE(Util::InternetConnection());
  Platform::SetOffline(true);
  EXPECT_FALSE(Util::InternetConnection());
  Platform::SetOffline(false);
  Platform::SetNetwork(nullptr);
  EXPECT_EQ(Platform::LanguageFromLocale("vi_VN.UTF-8"), "Vietnamese");
}

}  // namespace
}  // namespace mk::test
