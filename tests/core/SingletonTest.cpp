#include "EngineFixture.h"
#include "core/LazySingleton.h"

namespace mk::test {
namespace {

class Service : public LazySingleton<Service> {};
class Keeper : public PersistentLazySingleton<Keeper> {};

// Asks for the service when it goes inactive, as every bus listener does.
class AsksOnDisable : public Component {
 public:
  int* asked = nullptr;

 protected:
  void OnDisable() override {
    if (Service::Instance()) ++*asked;
  }
};

using Singletons = EngineTest;

TEST_F(Singletons, LazyInstanceIsCreatedOnceOnAnObjectNamedAfterTheClass) {
  Service* s = Service::Instance();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->gameObject().name(), "Service");
  EXPECT_EQ(Service::Instance(), s);
  // A second component removes itself; the instance stays.
  auto* second = Create("elsewhere")->AddComponent<Service>();
  EXPECT_FALSE(Ref<Service>(second) ? second->IsAlive() : false);
  EXPECT_EQ(Service::Instance(), s);
  Frames(1);
  EXPECT_NE(scene().Find("elsewhere"), nullptr);  // only the component went
  // Destroyed: the next access makes a fresh one.
  scene().Destroy(&s->gameObject());
  Frames(1);
  Service* fresh = Service::Instance();
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(Ref<Service>(fresh).Identity(), nullptr);
}

TEST_F(Singletons, PersistentInstanceDoesNotComeBackAfterDestruction) {
  Keeper::ResetForTests();
  Keeper* k = Keeper::Instance();
  ASSERT_NE(k, nullptr);
  scene().Destroy(&k->gameObject());
  EXPECT_EQ(Keeper::Instance(), nullptr);
  EXPECT_EQ(Keeper::Instance(), nullptr);
  EXPECT_EQ(logs.Count("[Singleton] Singleton was already destroyed by quiting game. Returning null"), 2);
  Keeper::ResetForTests();
}

TEST_F(Singletons, ServiceAskedForDuringSceneShutdownIsRecreatedAndTornDown) {
  ASSERT_NE(Service::Instance(), nullptr);  // first root: destroyed first at shutdown
  int asked = 0;
  Create("listener")->AddComponent<AsksOnDisable>()->asked = &asked;
  engine.reset();
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(Service::HasInstance());
}

}  // namespace
}  // namespace mk::test
