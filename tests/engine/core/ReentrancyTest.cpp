// Callbacks that change the scene, the routine list or the engine while the
// engine is walking them.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Component.h"

namespace mk::test {
namespace {

std::vector<std::string> calls;

class Probe : public Component {
 public:
  explicit Probe(std::string id = "p") : id_(std::move(id)) {}
  std::string id_;
  std::function<void()> onUpdate;

 protected:
  void OnDisable() override { calls.push_back(id_ + ".OnDisable"); }
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void OnDestroy() override { calls.push_back(id_ + ".OnDestroy"); }
};

class Reentrancy : public EngineTest {
 protected:
  void SetUp() override { calls.clear(); }
};

size_t CountTree(const GameObject& o) {
  size_t n = 1;
  for (auto& c : o.children()) n += CountTree(*c);
  return n;
}

TEST_F(Reentrancy, InstantiateUnderTheOriginalOrItsDescendantCopiesTheTreeOnce) {
  for (int under : {0, 1}) {  // under the original itself, under its child
    SCOPED_TRACE(under);
    GameObject* o = Create("o");
    GameObject* child = Create("child", &o->transform());
    Transform* parent = under == 0 ? &o->transform() : &child->transform();
    GameObject* copy = scene().Instantiate(*o, parent);
    EXPECT_EQ(copy->transform().parent(), parent);
    EXPECT_EQ(CountTree(*copy), 2u);
    EXPECT_EQ(CountTree(*o), 4u);
    scene().DestroyImmediate(o);
  }
}

TEST_F(Reentrancy, DestroyedObjectsCannotBeReparented) {
  GameObject* a = Create("a");
  GameObject* child = Create("child", &a->transform());
  GameObject* live = Create("live");
  live->AddComponent<Probe>("live");
  scene().Destroy(a);
  child->transform().SetParent(nullptr);  // out of its destroyed parent
  live->transform().SetParent(&a->transform());  // under a destroyed parent
  EXPECT_EQ(live->transform().parent(), nullptr);
  EXPECT_TRUE(live->activeInHierarchy());
  Frames(1);
  ASSERT_EQ(scene().roots().size(), 1u);  // the destroyed child went with its parent
  EXPECT_EQ(scene().roots()[0].get(), live);
  EXPECT_TRUE(calls.empty());
  // A copy made under a destroyed parent goes with it, never having woken.
  GameObject* b = Create("b");
  scene().Destroy(b);
  GameObject* copy = scene().Instantiate(*live, &b->transform());
  EXPECT_FALSE(Ref<GameObject>(copy));
  Frames(1);
  EXPECT_EQ(scene().roots().size(), 1u);
}

// Sets a flag of its host when the routine's frame goes, as a scope guard would.
struct HostGuard {
  bool* flag;
  ~HostGuard() { *flag = false; }
};

class Busy : public Component {
 public:
  bool busy = false;
  Routine Work() {
    busy = true;
    HostGuard guard{&busy};
    for (;;) co_await NextFrame{};
  }
};

TEST_F(Reentrancy, RoutineFramesGoWhileTheirHostIsStillInMemory) {
  for (int how : {0, 1}) {  // destroyed immediately outside a frame, torn down with the engine
    SCOPED_TRACE(how);
    engine.reset();
    engine = std::make_unique<Engine>();
    GameObject* o = Create("o");
    Busy* b = o->AddComponent<Busy>();
    b->StartRoutine(b->Work());
    Frames(1);
    if (how == 0) {
      scene().DestroyImmediate(o);
      Frames(1);
    } else {
      engine.reset();
    }
  }
}

TEST_F(Reentrancy, ApplicationCallbacksSentFromUpdateDoNotBreakTheFrame) {
  GameObject* o = Create("o");
  Probe* p = o->AddComponent<Probe>("p");
  Probe* q = Create("q")->AddComponent<Probe>("q");
  int qUpdates = 0;
  q->onUpdate = [&] { ++qUpdates; };
  p->onUpdate = [&] {
    // The scene grows, then a pause arrives, as when an advert opens.
    for (int i = 0; i < 64; ++i) Create("extra")->AddComponent<Probe>("x");
    engine->SendApplicationPause(true);
    p->onUpdate = nullptr;
  };
  Frames(2);
  EXPECT_EQ(qUpdates, 2);
}

class Waiter : public Component {
 public:
  int resumed = 0;
  std::function<bool()> condition;
  Routine Wait() {
    co_await WaitUntil{[this] { return condition(); }};
    ++resumed;
  }
  Routine Forever() {
    for (;;) co_await NextFrame{};
  }
};

TEST_F(Reentrancy, ThrowingConditionEndsItsRoutineAndIsLogged) {
  struct Case {
    const char* name;
    std::function<void(Waiter&)> body;
    const char* logged;
  };
  const std::vector<Case> cases = {
      {"std", [](Waiter&) { throw std::runtime_error("bad"); }, "threw: bad"},
      {"other", [](Waiter&) { throw 42; }, "threw: unknown exception"},
      {"after starting routines",
       [](Waiter& w) {
         for (int i = 0; i < 64; ++i) w.StartRoutine(w.Forever());
         throw std::runtime_error("late");
       },
       "threw: late"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs.Clear();
    GameObject* o = Create("Level");
    Waiter* w = Create("Tool", &o->transform())->AddComponent<Waiter>();
    bool fired = false;
    w->condition = [&fired, w, body = c.body] {
      if (fired) return false;
      fired = true;
      body(*w);
      return true;
    };
    RoutineHandle h = w->StartRoutine(w->Wait());
    Frames(2);
    EXPECT_FALSE(engine->IsRoutineRunning(h.id));
    EXPECT_EQ(w->resumed, 0);
    EXPECT_EQ(logs.Count(std::string("routine condition of Waiter on Level/Tool ") + c.logged), 1);
    scene().DestroyImmediate(o);
  }
}

class Nest : public Component {
 public:
  RoutineHandle self;
  std::vector<std::string> steps;
  Routine StopsHandle(const RoutineHandle* target) {
    co_await NextFrame{};
    steps.push_back("stop");
    StopRoutine(*target);
    steps.push_back("after stop");
    co_await NextFrame{};
    steps.push_back("resumed");
  }
  Routine Parent() {
    co_await NextFrame{};
    steps.push_back("parent");
    RoutineHandle child = StartRoutine(StopsNow(&self));
    co_await child;
    steps.push_back("parent resumed");
  }
  Routine StopsNow(const RoutineHandle* target) {
    steps.push_back("child stops parent");
    StopRoutine(*target);
    co_await NextFrame{};
    steps.push_back("child resumed");
  }
};

TEST_F(Reentrancy, RoutineStoppedFromInsideItselfOrByItsChildRunsToItsNextWaitOnly) {
  Nest* n = Create("n")->AddComponent<Nest>();
  n->self = n->StartRoutine(n->StopsHandle(&n->self));
  Frames(3);
  EXPECT_EQ(n->steps, (std::vector<std::string>{"stop", "after stop"}));
  n->steps.clear();
  n->self = n->StartRoutine(n->Parent());
  Frames(3);
  EXPECT_EQ(n->steps, (std::vector<std::string>{"parent", "child stops parent", "child resumed"}));
  EXPECT_EQ(engine->RoutineCount(), 0u);
}

}  // namespace
}  // namespace mk::test

namespace mk::test {
namespace {

TEST_F(EngineTest, InstantiatingADestroyedOriginalGivesNothing) {
  GameObject* o = Create("gone");
  scene().Destroy(o);
  EXPECT_EQ(scene().Instantiate(*o), nullptr);  // memory stays until the frame ends
  EXPECT_TRUE(logs.Contains("is destroyed"));
}

}  // namespace
}  // namespace mk::test

namespace mk::test {
namespace {

// Outside a frame, an OnDestroy that destroys another root at once must not
// free memory under the walk that called it, nor make teardown skip a root.
class DestroysOther : public Component {
 public:
  Ref<GameObject> other;
  int* destroyed = nullptr;

 protected:
  void OnDestroy() override {
    ++*destroyed;
    if (GameObject* o = other.Get()) o->scene().DestroyImmediate(o);
  }
};

TEST(ImmediateDestroy, FromACallbackOutsideAFrameWaitsForTheWalkToEnd) {
  int destroyed = 0;
  {
    Engine engine;
    GameObject* a = engine.scene().CreateObject("a");
    GameObject* b = engine.scene().CreateObject("b");
    GameObject* c = engine.scene().CreateObject("c");
    auto* da = a->AddComponent<DestroysOther>();
    da->other = Ref<GameObject>(b);
    da->destroyed = &destroyed;
    b->AddComponent<DestroysOther>()->destroyed = &destroyed;
    c->AddComponent<DestroysOther>()->destroyed = &destroyed;
    engine.scene().DestroyImmediate(a);  // b goes from a's OnDestroy
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(engine.scene().roots().size(), 1u);  // both freed once the walk was over
  }
  EXPECT_EQ(destroyed, 3);  // c torn down with the engine
}

}  // namespace
}  // namespace mk::test
