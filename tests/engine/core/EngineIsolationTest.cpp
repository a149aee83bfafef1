// Two engines in one process share nothing: what one engine registered,
// cached or started is gone with it, and a second engine running beside it
// never sees it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/WallClock.h"
#include "engine/input/Input.h"
#include "engine/input/UiPointerSink.h"
#include "engine/input/UiRaycaster.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/text/FontChain.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiActions.h"

namespace mk::test {
namespace {

const char* kPicture = "sprites/showcase/star.svg";
const char* kSkeleton = "skeletons/girl/girl.json";

class WholeScreen : public IUiRaycaster {
 public:
  bool Raycast(glm::vec2, UiRaycastHit& hit) override {
    hit.object = element;
    return element != nullptr;
  }
  GameObject* element = nullptr;
};

class TakesEverything : public IUiPointerSink {
 public:
  bool PointerDown(glm::vec2) override { return true; }
  void PointerMove(glm::vec2) override {}
  void PointerUp(glm::vec2) override {}
  void Cancel() override {}
  bool IsOverUi(glm::vec2) override { return true; }
};

// One engine with a bit of everything: a canvas, a camera, a running tween,
// an installed renderer and input with a UI raycaster and a pointer sink, a
// cached picture and skeleton, a UI action and the project settings changed
// from their defaults.
struct Busy {
  Busy() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    renderer.Install(engine);
    input.Install(engine);
    Scene& scene = engine.scene();
    scene.CreateObject("Canvas")->AddComponent<Canvas>();
    GameObject* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    mover = scene.CreateObject("Mover");
    Tweens::Move(mover->transform(), {1, 0, 0}, 10.f);
    ui.element = mover;
    Input::AddUiRaycaster(engine, ui);
    Input::AddUiPointerSink(engine, sink);
    TextureCache::Current().Get(kPicture);
    skeleton = SkeletonDataRef::Load(kSkeleton).data;
    UiActions::Register("Busy.Act", [](GameObject&) {});
    SortingLayers::Set({"Back", "Front"});
    Screen::SetSize(300, 300);
    WallClock::UseSimulated(WallClock::TimePoint{});
    chain = std::make_shared<FontChain>(std::vector<std::string>{});
    Text::SetFontChain(chain);
  }
  Renderer renderer{RendererOptions{.headless = true, .width = 120, .height = 200}};
  Input input;
  WholeScreen ui;
  TakesEverything sink;
  Engine engine;
  GameObject* mover = nullptr;
  std::weak_ptr<const SkeletonData> skeleton;
  std::shared_ptr<FontChain> chain;
};

// What a fresh engine must see: nothing of another.
void ExpectFresh(Engine& fresh, const Busy& other) {
  EXPECT_EQ(Engine::Current(), &fresh);
  EXPECT_TRUE(Canvas::RootCanvases().empty());
  EXPECT_EQ(Camera::main(), nullptr);
  EXPECT_EQ(TweenManager::Current(), nullptr);
  EXPECT_EQ(Renderer::Current(), nullptr);
  EXPECT_EQ(Input::Current(), nullptr);
  EXPECT_FALSE(Input::Raycast({10, 10}).ui);
  EXPECT_EQ(TextureCache::Current().textureCount(), 0);
  EXPECT_NE(SkeletonDataRef::Load(kSkeleton).data, other.skeleton.lock());
  EXPECT_EQ(UiActions::Find("Busy.Act"), nullptr);
  EXPECT_EQ(SortingLayers::Names(), SortingLayers::DefaultOrder());
  EXPECT_EQ(Screen::width(), Screen::kReferenceWidth);
  EXPECT_FALSE(WallClock::IsSimulated());
  EXPECT_NE(Text::fontChain().serial(), other.chain->serial());
}

TEST(EngineIsolation, NothingOfAnEngineOutlivesItOrReachesTheNext) {
  log::Capture logs;
  std::weak_ptr<const SkeletonData> skeleton;
  std::weak_ptr<FontChain> chain;
  {
    Busy busy;
    busy.engine.RunFrames(2);
    ASSERT_EQ(Canvas::RootCanvases().size(), 1u);
    ASSERT_NE(Camera::main(), nullptr);
    ASSERT_EQ(TweenManager::Current()->ActiveCount(), 1u);
    ASSERT_TRUE(Input::Raycast({10, 10}).ui);
    ASSERT_EQ(TextureCache::Current().textureCount(), 1);
    ASSERT_TRUE(busy.skeleton.lock());
    skeleton = busy.skeleton;
    chain = busy.chain;
    busy.chain.reset();
    busy.engine.~Engine();
    new (&busy.engine) Engine();  // the next engine, at the very same address
    EXPECT_FALSE(skeleton.lock()) << "the skeleton cache went with its engine";
    EXPECT_FALSE(chain.lock()) << "the installed font chain went with its engine";
    busy.chain = std::make_shared<FontChain>(std::vector<std::string>{});  // for the serial check only
    ExpectFresh(busy.engine, busy);
    // The renderer and input of the first engine live on, inert, and may join the new one.
    busy.renderer.Install(busy.engine);
    busy.input.Install(busy.engine);
    busy.engine.RunFrames(1);
    EXPECT_EQ(Renderer::Current(), &busy.renderer);
    EXPECT_EQ(busy.renderer.framesRendered(), 3u);
  }
  EXPECT_EQ(Engine::Current(), nullptr);
}

TEST(EngineIsolation, AnEngineBesideAnotherSeesNoneOfItsThingsAndTheyEndInAnyOrder) {
  log::Capture logs;
  auto busy = std::make_unique<Busy>();
  Engine& first = busy->engine;
  {
    Engine second;
    ExpectFresh(second, *busy);
    // The first engine's things are still its own.
    EXPECT_EQ(Canvas::RootCanvases(first).size(), 1u);
    EXPECT_NE(Camera::main(first), nullptr);
    EXPECT_EQ(TweenManager::Of(first).ActiveCount(), 1u);
    EXPECT_EQ(Renderer::Of(first), &busy->renderer);
    // A camera of the second engine is not the first's main camera.
    second.scene().CreateObject("Other Camera")->AddComponent<Camera>();
    EXPECT_NE(Camera::main(), Camera::main(first));
    second.RunFrames(1);
    EXPECT_EQ(busy->renderer.framesRendered(), 0u) << "the first engine's renderer draws only for it";
    busy.reset();  // the older engine ends first
    EXPECT_EQ(Engine::Current(), &second);
    second.RunFrames(1);
  }
  EXPECT_EQ(Engine::Current(), nullptr);
}

}  // namespace
}  // namespace mk::test
