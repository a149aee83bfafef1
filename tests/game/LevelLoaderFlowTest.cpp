// The level loader around the level itself: the preloaded next stage, the
// stages appended past the last one, replay, the backgrounds and an
// address that never loads.
#include <filesystem>

#include "GameFixture.h"
#include "engine/AtomicFile.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"

namespace mk::test {
namespace {

class LevelLoaderFlowTest : public GameTest {
 protected:
  LevelManager* manager = nullptr;
  TempDir content;

  // A level file `name` under the test's content folder: the first level under another name.
  void AddLevel(const std::string& name) {
    auto text = ReadTextFile((SourceDir() / "content/levels/Level_1.level.json").string());
    ASSERT_TRUE(text);
    std::string t = *text;
    t.replace(t.find("\"Level_1\""), 9, "\"" + name + "\"");
    std::filesystem::create_directories(content.path / "levels");
    ASSERT_FALSE(WriteFileAtomic((content.path / "levels" / (name + ".level.json")).string(), t));
  }
  // Pictures the catalogue below names, as tiny files under the test's content folder.
  void AddPictures() {
    std::filesystem::create_directories(content.path / "sprites");
    for (const char* n : {"bedroom_bg", "salon_bg", "bg_ingame", "Level_1", "Level_2"})
      ASSERT_FALSE(WriteFileAtomic((content.path / "sprites" / (std::string(n) + ".svg")).string(),
                                   "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"/>"));
  }
  // One level with the catalogue's pictures, `picture` of the size given, a main camera, and the
  // background of the level or of its win put up.
  Camera* ShowBackground(const std::string& picture, int width, int height, bool isWin) {
    UseContentFolder(content.path);
    AddPictures();
    EXPECT_FALSE(WriteFileAtomic((content.path / "sprites" / picture).string(),
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) +
                                     "\" height=\"" + std::to_string(height) + "\"/>"));
    Make({"Level_1"});
    manager->startOnDataLoaded = false;
    GameObject* eye = Create("Main Camera");
    eye->SetTag("MainCamera");
    Camera* cam = eye->AddComponent<Camera>();
    Frames(1);
    manager->ChangeBackground(isWin);
    return cam;
  }
  void Make(const std::vector<std::string>& names) {
    GameObject* levels = Create("Levels");
    manager = Create("Level Manager")->AddComponent<LevelManager>();
    manager->levelTransform = levels;
    manager->bg = Create("Background")->AddComponent<SpriteRenderer>();
    manager->before = Create("Before")->AddComponent<SpriteRenderer>();
    DataManager* data = MakeStages(names);
    auto pictures = std::make_shared<ThumbnailManager>();
    pictures->backgroundLevel = {PictureRef::FromFile("sprites/bedroom_bg.svg"),
                                 PictureRef::FromFile("sprites/salon_bg.svg"),
                                 PictureRef::FromFile("sprites/bg_ingame.svg")};
    pictures->beforeLevel = {PictureRef::FromFile("sprites/Level_1.svg"), PictureRef::FromFile("sprites/Level_2.svg")};
    data->thumbnailAsset = pictures;
  }
  // Frames until the loads have come back and the level named `name` stands.
  LevelMakeUp* RunToLevel(const std::string& name) {
    RunUntil([&] {
      ContentLoader::WaitIdle();
      return manager->levelInstance && manager->levelInstance->gameObject().name() == name;
    });
    return manager->levelInstance.Get();
  }
  void Settle(int frames) {
    for (int i = 0; i < frames; ++i) {
      ContentLoader::WaitIdle();
      Frames(1);
    }
  }
};

TEST_F(LevelLoaderFlowTest, TheNextStageIsPreloadedAndUsedAndTheLastStageAppendsOnePastIt) {
  UseContentFolder(content.path);
  AddLevel("Level_2");
  AddPictures();
  Make({"Level_1", "Level_2"});
  auto& info = Listen(EventID::InitLevelInfo);
  ASSERT_TRUE(RunToLevel("Level_1"));
  EXPECT_EQ(events, (std::vector<std::string>{"level_start level=1"}));
  Settle(70);  // the preload starts a second after the level
  ASSERT_TRUE(manager->nextLevel);
  EXPECT_EQ(manager->nextLevel->name(), "Level_2");
  EXPECT_EQ(manager->Adrress, "Level_2");
  Ref<GameObject> preloaded = manager->nextLevel;

  StageAt(1).isUnlocked = true;
  DataManager::Instance()->SetCurrentStage(Stages().list[1]);
  Post(EventID::InitLevel);
  EXPECT_EQ(manager->currentLevel, preloaded) << "the preloaded template, no load by address";
  EXPECT_FALSE(manager->nextLevel);
  ASSERT_TRUE(RunToLevel("Level_2"));
  EXPECT_EQ(info.size(), 2u);

  // At the last stage one more stage is appended, named like one of the first half.
  Settle(70);
  ASSERT_EQ(Stages().list.size(), 3u);
  const StageData& added = StageAt(2);
  EXPECT_EQ(added.name, "Level_1");
  EXPECT_EQ(added.id, "Level_1");
  EXPECT_EQ(added.index, 2);
  EXPECT_EQ(added.level, 3);
  EXPECT_FALSE(added.isUnlocked);
  EXPECT_FALSE(added.background.has_value());
  EXPECT_EQ(manager->nextLevel->name(), "Level_1") << "and its level is preloaded";

  // Its win background is the first background; its before picture that of the stage it copied.
  StageAt(2).isUnlocked = true;
  DataManager::Instance()->SetCurrentStage(Stages().list[2]);
  Post(EventID::ChangeBGWin);
  EXPECT_EQ(manager->bg->sprite.path, "sprites/bedroom_bg.svg");
  EXPECT_EQ(manager->before->sprite.path, "sprites/Level_1.svg");
  EXPECT_TRUE(manager->before->gameObject().activeSelf());
  Post(EventID::InitLevel);
  EXPECT_EQ(manager->bg->sprite.path, "sprites/bg_ingame.svg");
  EXPECT_FALSE(manager->before->gameObject().activeSelf());
}

TEST_F(LevelLoaderFlowTest, ReplayMakesTheStageBeforeTheCurrentOneCurrentAndAtTheFirstStageReplaysIt) {
  Make({"Level_1", "Level_2"});
  manager->startOnDataLoaded = false;
  Frames(1);
  auto& inits = Listen(EventID::InitLevel);
  StageAt(1).isUnlocked = true;
  DataManager::Instance()->SetCurrentStage(Stages().list[1]);
  Post(EventID::Replay);
  EXPECT_EQ(DataManager::Instance()->CurrentStage()->index, 0);
  Post(EventID::Replay);
  EXPECT_EQ(DataManager::Instance()->CurrentStage()->index, 0);
  EXPECT_EQ(inits.size(), 2u);
  ASSERT_TRUE(RunToLevel("Level_1"));
}

TEST_F(LevelLoaderFlowTest, AnAddressThatNeverLoadsIsLoggedAtEveryTryAndTheSplashClosesAfterTheLast) {
  UseContentFolder(content.path);
  Paths::SetContentRoots({content.path.string()});  // no Level_1 either
  Make({"Level_9"});
  auto& hides = Listen(EventID::HideSplash);
  Settle(30);
  EXPECT_EQ(manager->stepTry, 3);
  EXPECT_EQ(logs.Count("[LevelManager] the level \"Level_9\" could not be loaded"), 1);
  EXPECT_EQ(logs.Count("[LevelManager] the level \"Level_1\" could not be loaded"), 3);
  EXPECT_EQ(logs.Count("[LevelManager] no level could be loaded; giving up after 3 tries of Level_1",
                       log::Level::Error),
            1);
  EXPECT_EQ(hides.size(), 1u);
  EXPECT_FALSE(manager->levelInstance);
  // A later start tries its own address once more, and no fallback.
  Post(EventID::InitLevel);
  Settle(5);
  EXPECT_EQ(logs.Count("[LevelManager] the level \"Level_9\" could not be loaded"), 2);
  EXPECT_EQ(manager->stepTry, 3);
  EXPECT_EQ(hides.size(), 2u);
}

TEST_F(LevelLoaderFlowTest, TheBackgroundCoversTheWholeViewAtEveryShapeAndZoomCentredOnTheCharacterWhereItCan) {
  // A picture of a phone's shape, but not the window's: 8 x 12.8 world units.
  Camera* cam = ShowBackground("bg_ingame.svg", 800, 1280, false);
  ASSERT_EQ(manager->bg->sprite.path, "sprites/bg_ingame.svg");

  struct Case {
    int width, height;
    float ortho, x, y;
  } cases[] = {
      {540, 960, 4.8f, 0, 0},       // the phone's shape
      {540, 960, 7.5f, 0, 0},       // the intro's wide view
      {540, 960, 4.6875f, 0, -0.58f},  // zoomed in below the middle
      {1600, 600, 4.8f, 0, 0},      // a wide desktop window
      {300, 1200, 2.f, 1.5f, 3.f},  // a thin window, zoomed far off the middle
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " ortho " + std::to_string(c.ortho));
    Screen::SetSize(c.width, c.height);
    cam->orthographicSize = c.ortho;
    cam->transform().SetPosition(glm::vec3(c.x, c.y, -10));
    Frames(1);
    const Transform& t = manager->bg->transform();
    const glm::vec2 half = manager->bg->sprite.WorldSize() * glm::vec2(t.localScale()) * 0.5f;
    const glm::vec2 at(t.position());
    const float viewH = c.ortho, viewW = c.ortho * c.width / c.height;
    EXPECT_LE(at.x - half.x, c.x - viewW);
    EXPECT_GE(at.x + half.x, c.x + viewW);
    EXPECT_LE(at.y - half.y, c.y - viewH);
    EXPECT_GE(at.y + half.y, c.y + viewH);
    // No bigger than it must be: it just covers one side of the view.
    EXPECT_NEAR(std::min(half.x / viewW, half.y / viewH), 1.f, 0.01f);
    // With the camera on the character the picture is centred on her.
    if (c.x == 0 && c.y == 0) {
      EXPECT_EQ(at, glm::vec2(0));
    }
  }
  Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
}

TEST_F(LevelLoaderFlowTest, TheWinsBeforePictureStaysInTheViewsTopLeftCornerBelowTheHudAtEveryShapeAndZoom) {
  // The before picture has the phone's shape, as the game renders it.
  Camera* cam = ShowBackground("Level_1.svg", 270, 480, true);
  ASSERT_EQ(manager->before->sprite.path, "sprites/Level_1.svg");

  struct Case {
    int width, height;
    float ortho, x, y;
  } cases[] = {{540, 960, 4.8f, 0, 0}, {720, 1000, 3.2f, 0, 0.4f}, {400, 900, 4.8f, 0.5f, 0}, {1600, 600, 4.8f, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " ortho " + std::to_string(c.ortho));
    Screen::SetSize(c.width, c.height);
    cam->orthographicSize = c.ortho;
    cam->transform().SetPosition(glm::vec3(c.x, c.y, -10));
    Frames(1);
    const Transform& t = manager->before->transform();
    const glm::vec2 half = manager->before->sprite.WorldSize() * glm::vec2(t.localScale()) * 0.5f;
    const glm::vec2 at(t.position());
    const float viewH = 2 * c.ortho, viewW = viewH * c.width / c.height;
    const float left = c.x - viewW / 2, top = c.y + viewH / 2;
    EXPECT_GT(at.x - half.x, left) << "inside the left edge";
    EXPECT_LT(at.x + half.x, c.x) << "in the left half";
    EXPECT_LE(at.y + half.y, top - 0.12f * viewH) << "below the HUD's top row";
    EXPECT_GT(at.y - half.y, c.y - viewH / 2);
    EXPECT_NEAR(2 * std::max(half.x / viewW, half.y / viewH), manager->beforeOfView, 1e-3f) << "the same share of every view";
    if (c.width == 540) {
      EXPECT_NEAR(2 * half.y / viewH, manager->beforeOfView, 1e-3f) << "a phone's height share";
    }
  }
  Screen::SetSize(Screen::kReferenceWidth, Screen::kReferenceHeight);
}

}  // namespace
}  // namespace mk::test
