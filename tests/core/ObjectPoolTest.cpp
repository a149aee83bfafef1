/*
 * Checks the object pool by spawning from a template and recycling, with and without a pool for
 * that template, and then the small transform helpers. Idle counts and the number of objects in
 * the scene show whether an instance was reused, created or destroyed. Other tests cover recycling
 * after a set time, pools made on request, and an instance that changes the pool's map while it is
 * being spawned.
 */
#include "EngineFixture.h"
#include "core/CoreTypes.h"
#include "core/ObjectPool.h"
#include "core/TransformExtend.h"
#include "engine/Time.h"
#include "engine/content/Describe.h"

namespace mk::test {
namespace {

class Pool : public EngineTest {
 protected:
  void SetUp() override { RegisterCoreTypes(); }
  GameObject* templ = Create("Hint");
  GameObject* parent = Create("Parent");
  // Walks the whole tree from the roots, inactive objects included, so idle instances count too
  // and a spawn that reuses one leaves the number unchanged.
  size_t Objects() const {
    size_t n = 0;
    std::vector<GameObject*> stack;
    for (auto& r : engine->scene().roots()) stack.push_back(r.get());
    while (!stack.empty()) {
      auto* o = stack.back();
      stack.pop_back();
      ++n;
      for (auto& c : o->children()) stack.push_back(c.get());
    }
    return n;
  }
};

TEST_F(Pool, WithoutAPoolSpawnMakesNewInstancesAndRecycleDestroysThem) {
  GameObject* a = ObjectPool::Spawn(templ, &parent->transform());
  GameObject* b = ObjectPool::Spawn(templ, &parent->transform());
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->activeInHierarchy());
  // The Ref turns false once the object is destroyed, which the raw pointer could not show.
  Ref<GameObject> ra(a);
  ObjectPool::Recycle(a);
  EXPECT_FALSE(ra);
}

TEST_F(Pool, PreparedInstancesAreReusedAndDestroyedIdleOnesSkipped) {
  ObjectPool::CreatePool(templ, 3);
  ObjectPool::CreatePool(templ, 10);  // keeps the first pool and its size
  EXPECT_EQ(ObjectPool::IdleCount(templ), 3u);
  EXPECT_TRUE(templ->activeSelf());  // the template gets its state back
  size_t before = Objects();
  // Set after the three instances were made. The fourth is made from the template at scale 3, yet
  // all four must come out at 1, so Spawn has to set the scale itself.
  templ->transform().SetLocalScale(glm::vec3(3));
  std::vector<GameObject*> out;
  for (int i = 0; i < 3; ++i) out.push_back(ObjectPool::Spawn(templ, &parent->transform(), {1, 2, 0}, 0));
  EXPECT_EQ(Objects(), before);
  out.push_back(ObjectPool::Spawn(templ, &parent->transform()));
  EXPECT_EQ(Objects(), before + 1);
  for (auto* o : out) {
    EXPECT_EQ(o->transform().localScale(), glm::vec3(1));
    EXPECT_EQ(o->transform().parent(), &parent->transform());
  }
  for (auto* o : out) ObjectPool::Recycle(o);
  // The extra instance joins the pool too, which grows from 3 to 4.
  EXPECT_EQ(ObjectPool::IdleCount(templ), 4u);
  scene().Destroy(out[0]);  // idle one destroyed by other code
  Frames(1);
  GameObject* again = ObjectPool::Spawn(templ, &parent->transform());
  // Idle instances are handed out in the order they came back: out[0] is dead and skipped, so
  // out[1] is next.
  EXPECT_EQ(again, out[1]);
}

TEST_F(Pool, SelfRecycleFollowsScaledTime) {
  templ->SetActive(false);  // an active template would recycle (destroy) itself
  templ->AddComponent<SelfRecycle>()->timeExist = 2;
  ObjectPool::CreatePool(templ, 1);
  GameObject* o = ObjectPool::Spawn(templ, &parent->transform());
  Seconds(1.9);
  EXPECT_TRUE(o->activeSelf());
  // 2.1 s in all, past the limit of 2 that 1.9 s had not reached.
  Seconds(0.2);
  EXPECT_FALSE(o->activeSelf());
  o = ObjectPool::Spawn(templ, &parent->transform());
  Time::SetTimeScale(0);
  // With the time scale at 0 no scaled time passes, so the limit is not reached however long this
  // runs.
  Seconds(5);
  EXPECT_TRUE(o->activeSelf());
}

TEST_F(Pool, ManualModeCreatesNothingUntilAsked) {
  // Created inactive so that the mode and the list are set before the component wakes.
  GameObject* holder = Create("Pool", nullptr, false);
  auto* pool = holder->AddComponent<ObjectPool>();
  pool->startupPoolMode = StartupPoolMode::CallManually;
  pool->startupPools = {{2, Ref<GameObject>(templ)}};
  holder->SetActive(true);
  Frames(1);
  EXPECT_FALSE(ObjectPool::HasPool(templ));
  ObjectPool::CreateStartupPools();
  EXPECT_EQ(ObjectPool::IdleCount(templ), 2u);
}

// Wakes up making pools of its own: enough to make the pool's map grow.
class MakesPools : public Component {
 public:
  static void Describe(Fields<MakesPools>&) {}

 protected:
  void Awake() override {
    for (int i = 0; i < 64; ++i) ObjectPool::CreatePool(gameObject().scene().CreateObject("T"), 0);
  }
};

TEST_F(Pool, AnInstanceThatMakesPoolsAsItWakesIsStillRecordedAsOut) {
  RegisterComponent<MakesPools>("MakesPools");
  // Inactive, so the component does not wake on the template itself. The pool of size 0 below
  // makes Spawn create the instance, whose Awake then adds 64 pools before Spawn has finished; a
  // reference into the map taken earlier may no longer hold.
  templ->SetActive(false);
  templ->AddComponent<MakesPools>();
  ObjectPool::CreatePool(templ, 0);
  GameObject* o = ObjectPool::Spawn(templ, &parent->transform());
  ASSERT_NE(o, nullptr);
  EXPECT_TRUE(o->activeInHierarchy());
  ObjectPool::Recycle(o);  // known as out, so it goes back rather than being destroyed
  EXPECT_EQ(ObjectPool::IdleCount(templ), 1u);
  EXPECT_EQ(ObjectPool::Spawn(templ, &parent->transform()), o);
}

TEST(TransformHelpers, ScaleAndChildren) {
  Engine engine;
  GameObject* root = engine.scene().CreateObject("r");
  GameObject* a = engine.scene().CreateObject("a", &root->transform());
  GameObject* b = engine.scene().CreateObject("b", &root->transform());
  TransformExtend::SetScale(root->transform(), 2);
  EXPECT_EQ(root->transform().localScale(), glm::vec3(2));
  auto kids = TransformExtend::GetChilds(root->transform());
  ASSERT_EQ(kids.size(), 2u);
  EXPECT_EQ(kids[0], &a->transform());
  EXPECT_EQ(kids[1], &b->transform());
}

}  // namespace
}  // namespace mk::test
