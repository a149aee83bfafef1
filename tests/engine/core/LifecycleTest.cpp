/*
 * Checks when component callbacks run as objects are activated, moved and destroyed, and that
 * lookups agree with the tree as it changes. Probe components append "id.Callback" to one shared
 * list, which the tests compare with the exact order expected. Tests usually build a tree, clear
 * the list to drop the callbacks of building it, then make a change or run frames. The last test
 * uses a second component that queries the scene from its own OnDestroy, and compares the scene's
 * answers with a fresh walk after each change.
 */
#include <algorithm>
#include <functional>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Component.h"

namespace mk::test {
namespace {

// Lives outside the probes so that it outlasts them and keeps one order across all of them.
std::vector<std::string> calls;

class Probe : public Component {
 public:
  explicit Probe(std::string id = "p") : id_(std::move(id)) {}
  std::string id_;
  bool throwInUpdate = false;
  int updates = 0;

 protected:
  void Awake() override { calls.push_back(id_ + ".Awake"); }
  void OnEnable() override { calls.push_back(id_ + ".OnEnable"); }
  void OnDisable() override { calls.push_back(id_ + ".OnDisable"); }
  void Start() override { calls.push_back(id_ + ".Start"); }
  // Counts and records before throwing, so an update that fails still shows as having run.
  void Update() override {
    ++updates;
    calls.push_back(id_ + ".Update");
    if (throwInUpdate) throw std::runtime_error("boom");
  }
  void OnDestroy() override { calls.push_back(id_ + ".OnDestroy"); }
};

class Lifecycle : public EngineTest {
 protected:
  // The list outlives each test's engine, so entries from an earlier test must be dropped here.
  void SetUp() override { calls.clear(); }
};

TEST_F(Lifecycle, AwakeWaitsForFirstActivationAndStartRunsOnceBeforeUpdate) {
  GameObject* o = Create("o", nullptr, false);
  o->AddComponent<Probe>("a");
  EXPECT_TRUE(calls.empty());
  Frames(1);
  EXPECT_TRUE(calls.empty());
  o->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  calls.clear();
  Frames(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.Update", "a.Update"}));
}

TEST_F(Lifecycle, AncestorActivationReachesDescendantsOnce) {
  GameObject* root = Create("root");
  GameObject* mid = Create("mid", &root->transform());
  GameObject* leaf = Create("leaf", &mid->transform());
  leaf->AddComponent<Probe>("leaf");
  calls.clear();
  root->SetActive(false);
  mid->SetActive(false);  // already inactive in the hierarchy: nothing new
  EXPECT_EQ(calls, (std::vector<std::string>{"leaf.OnDisable"}));
  calls.clear();
  root->SetActive(true);  // mid still inactive
  EXPECT_TRUE(calls.empty());
  mid->SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"leaf.OnEnable"}));
}

TEST_F(Lifecycle, DisabledComponentIsAwakeButNotEnabledNorUpdated) {
  GameObject* o = Create("o", nullptr, false);
  Probe* p = o->AddComponent<Probe>("a");
  // Disabled before the first activation: Awake depends on the object alone, while OnEnable and
  // Start wait for the component to be enabled.
  p->SetEnabled(false);
  o->SetActive(true);
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake"}));
  p->SetEnabled(true);
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(Lifecycle, DestroyIsDeferredButRefsReadNullAtOnce) {
  GameObject* o = Create("o");
  GameObject* child = Create("child", &o->transform());
  Probe* p = child->AddComponent<Probe>("c");
  Ref<GameObject> ro(o);
  Ref<Probe> rp(p);
  calls.clear();
  // The callbacks run inside this call and reach descendants: destroying o disables and destroys
  // the probe on child, and the Ref to that probe reads null as well.
  scene().Destroy(o);
  EXPECT_EQ(calls, (std::vector<std::string>{"c.OnDisable", "c.OnDestroy"}));
  EXPECT_FALSE(ro);
  EXPECT_FALSE(rp);
  EXPECT_EQ(scene().roots().size(), 1u);  // memory goes at the end of the frame
  Frames(1);
  EXPECT_TRUE(scene().roots().empty());
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "c.Update"), 0);
}

TEST_F(Lifecycle, ObjectsAndComponentsRunInSceneOrder) {
  GameObject* a = Create("a");
  GameObject* a1 = Create("a1", &a->transform());
  GameObject* b = Create("b");
  // Components are added out of tree order on purpose. Updates must go depth first: an object's
  // components in the order added, then its children, then the next root.
  b->AddComponent<Probe>("b");
  a1->AddComponent<Probe>("a1");
  a->AddComponent<Probe>("a.x");
  a->AddComponent<Probe>("a.y");
  calls.clear();
  // The first frame also records each Start; clearing after it leaves only updates to compare.
  Frames(1);
  calls.clear();
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a.x.Update", "a.y.Update", "a1.Update", "b.Update"}));
}

TEST_F(Lifecycle, ExceptionInCallbackIsLoggedWithPathAndFrameGoesOn) {
  GameObject* root = Create("Level");
  GameObject* o = Create("Tool", &root->transform());
  Probe* bad = o->AddComponent<Probe>("bad");
  Probe* good = Create("other")->AddComponent<Probe>("good");
  bad->throwInUpdate = true;
  // The probe throws in both frames, giving two log lines, so one exception neither disables it
  // nor stops the object after it.
  Frames(2);
  EXPECT_EQ(good->updates, 2);
  EXPECT_EQ(logs.Count("Level/Tool threw: boom"), 2);
}

TEST_F(Lifecycle, FindByNamePathAndComponentsIncludingInactive) {
  GameObject* root = Create("Root");
  GameObject* steps = Create("Steps", &root->transform());
  GameObject* tool = Create("Tool", &steps->transform(), false);
  tool->AddComponent<Probe>("t");
  tool->SetTag("Hint");
  // A full path reaches an inactive object, unlike the bare name below.
  EXPECT_EQ(scene().Find("Root/Steps/Tool"), tool);
  EXPECT_EQ(scene().Find("Tool"), nullptr);  // by name only active objects
  EXPECT_EQ(scene().Find("Steps"), steps);
  EXPECT_EQ(root->GetComponentInChildren<Probe>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Probe>(true), nullptr);
  EXPECT_EQ(root->GetComponentsInChildren<Probe>(true).size(), 1u);
  tool->SetActive(true);
  EXPECT_EQ(scene().FindWithTag("Hint"), tool);
}

TEST_F(Lifecycle, ReparentingUnderInactiveParentDisables) {
  GameObject* off = Create("off", nullptr, false);
  GameObject* o = Create("o");
  o->AddComponent<Probe>("o");
  calls.clear();
  // OnDisable comes from within SetParent, with no frame run and no SetActive call on o.
  o->transform().SetParent(&off->transform());
  EXPECT_EQ(calls, (std::vector<std::string>{"o.OnDisable"}));
  EXPECT_FALSE(o->activeInHierarchy());
}

// A valid but absurdly deep tree (one chain of 500k objects, a probe every
// thousand levels and at the leaf): no step may recurse per level or climb
// the parent chain per object.
TEST_F(Lifecycle, ADeepTreeBuildsTogglesAndGoesInLinearWorkWithoutRecursion) {
  constexpr uint64_t kDepth = 500000;
  GameObject* root = Create("root");
  GameObject* leaf = root;
  size_t probes = 0;
  for (uint64_t i = 1; i < kDepth; ++i) {
    leaf = Create("n", &leaf->transform());
    // Every thousandth object up to 499000 gives 499 probes, and the leaf at 499999 makes 500.
    if (i % 1000 == 0 || i == kDepth - 1) {
      leaf->AddComponent<Probe>();
      ++probes;
    }
  }
  auto count = [](const char* what) { return static_cast<size_t>(std::count(calls.begin(), calls.end(), what)); };
  // The limit is two steps per object, 1,000,000 in all. Climbing to the root for each new object
  // would take about 125 billion.
  EXPECT_LE(scene().hierarchySteps(), 2 * kDepth);
  EXPECT_EQ(count("p.OnEnable"), probes);

  // The counter is a running total, so each phase is measured as a difference.
  uint64_t before = scene().hierarchySteps();
  root->SetActive(false);
  root->SetActive(true);
  leaf->SetActive(false);  // the leaf climbs the chain once, not once per object
  leaf->SetActive(true);
  EXPECT_LE(scene().hierarchySteps() - before, 6 * kDepth);
  // The root's toggle disables all 500 probes and the leaf's own toggle adds one: 501. Enables are
  // 500 from building, 500 from the root and one from the leaf: 1001.
  EXPECT_EQ(count("p.OnDisable"), probes + 1);
  EXPECT_EQ(count("p.OnEnable"), 2 * probes + 1);
  EXPECT_TRUE(leaf->activeInHierarchy());

  before = scene().hierarchySteps();
  scene().Destroy(root);
  Frames(1);  // the memory goes here
  EXPECT_LE(scene().hierarchySteps() - before, 3 * kDepth);
  EXPECT_EQ(count("p.OnDestroy"), probes);
  EXPECT_TRUE(scene().roots().empty());
}

}  // namespace
}  // namespace mk::test

namespace mk::test {
namespace {

// What each Looker found in its OnDestroy: {itself, the answer}.
std::vector<std::pair<Component*, Component*>> seenOnDestroy;

class Looker : public Component {
 protected:
  // Asks for its own type while being destroyed; the answer must be another Looker or null, not
  // itself.
  void OnDestroy() override { seenOnDestroy.emplace_back(this, gameObject().scene().FindObjectOfType<Looker>(true)); }
};

// The scene keeps a lookup's answer between changes; after every kind of
// change it must still be what a walk of the tree finds.
TEST_F(Lifecycle, AKeptLookupFollowsEveryChangeOfTheTree) {
  GameObject* a = Create("a");
  GameObject* b = Create("b");
  // The reference answer: roots in order, first match wins, without using the scene's kept lookup.
  auto walk = [&](bool inactive) -> Looker* {
    for (auto& r : scene().roots())
      if (auto* t = r->GetComponentInChildren<Looker>(inactive)) return t;
    return nullptr;
  };
  Looker* onB = nullptr;
  Looker* onA = nullptr;
  // The rows run in order and build on each other; onB and onA are null until their rows fill
  // them. With a deactivated, for example, the active lookup gives onB while the one including
  // inactive objects still gives onA.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"nothing yet", [] {}},
      {"a component added", [&] { onB = b->AddComponent<Looker>(); }},
      {"one added earlier in the tree", [&] { onA = a->AddComponent<Looker>(); }},
      {"its object deactivated", [&] { a->SetActive(false); }},
      {"reactivated", [&] { a->SetActive(true); }},
      {"a root moved first", [&] { b->transform().SetSiblingIndex(0); }},
      {"moved under the other", [&] { a->transform().SetParent(&b->transform()); }},
      {"the first one destroyed", [&] { scene().Destroy(onB); }},
      {"a frame flushed the destroyed", [&] { Frames(1); }},
      {"the object destroyed", [&] { scene().Destroy(a); }},
  };
  for (const auto& [name, change] : changes) {
    change();
    // Both kinds of lookup are asked after each row, so each has an answer kept, null at first,
    // that the next change can make stale.
    EXPECT_EQ(scene().FindObjectOfType<Looker>(), walk(false)) << name;
    EXPECT_EQ(scene().FindObjectOfType<Looker>(true), walk(true)) << name;
  }
  ASSERT_GE(seenOnDestroy.size(), 1u);
  // onB was destroyed first, while onA was still alive under b. The pointers are only compared,
  // not followed, since onB's memory has gone by now.
  EXPECT_EQ(seenOnDestroy[0], (std::pair<Component*, Component*>{onB, onA})) << "not found while being destroyed";

  // A later scene, maybe at the same address and with the same history, keeps nothing of this one's.
  engine = std::make_unique<Engine>();
  engine->scene().CreateObject("d")->AddComponent<Looker>();
  ASSERT_NE(engine->scene().FindObjectOfType<Looker>(), nullptr);
  engine = std::make_unique<Engine>();
  // Same steps as the engine before, but with a Probe, so a Looker found here could only be an
  // answer carried over.
  engine->scene().CreateObject("d")->AddComponent<Probe>();
  EXPECT_EQ(engine->scene().FindObjectOfType<Looker>(), nullptr);
}

}  // namespace
}  // namespace mk::test
