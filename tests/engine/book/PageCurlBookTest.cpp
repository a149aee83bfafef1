#include <cmath>
#include <cstdlib>
#include <glm/geometric.hpp>
#include <memory>
#include <string>

#include "InputTestSupport.h"
#include "engine/book/PageCurlBook.h"
#include "engine/content/Prefab.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiBridge.h"
#include "engine/ui/UiTypes.h"

namespace mk::test {
namespace {

Sprite Picture(const std::string& path) {
  Sprite s;
  s.path = path;
  return s;
}

// On the 540 x 960 screen a canvas scaled to the 1080 x 1920 reference
// (0.5 screen pixels per canvas unit) holds a book of two 400 x 200 papers
// centred on it: the top page spans x 170 (spine) to 370 (free edge), y 430 to 530.
class BookTest : public InputTest {
 protected:
  static constexpr float kSpine = 170.f, kFree = 370.f, kBottom = 430.f, kTop = 530.f;

  void SetUp() override {
    InputTest::SetUp();
    // The flat-colour test pictures next to this file, before the game's content.
    UseContentFolder(SourceDir() / "tests/engine/book/data");
    GameObject* canvasObject = Create("CurlCanvas");
    canvas = canvasObject->AddComponent<Canvas>();
    scaler = canvasObject->AddComponent<CanvasScaler>();
    GameObject* bookObject = Create("Book", &canvasObject->transform(), false);
    book = bookObject->AddComponent<PageCurlBook>();
    book->papers = {{Picture("front.svg"), Picture("back.svg")}, {Picture("next.svg"), Picture("back.svg")}};
    bookObject->SetActive(true);
    book->AddTurnFinishedListener([this](int paper) { turned.push_back(paper); });
  }

  // Runs `seconds` of frames, counting those in which the book said a turn finished.
  int FramesWithTurn(double seconds) {
    int n = 0;
    for (int i = 0; i < static_cast<int>(std::lround(seconds * 60.0)); ++i) {
      Frames(1);
      n += book->TurnedThisFrame() ? 1 : 0;
    }
    return n;
  }

  Canvas* canvas = nullptr;
  CanvasScaler* scaler = nullptr;
  PageCurlBook* book = nullptr;
  std::vector<int> turned;
};

testing::AssertionResult Near(glm::vec2 a, glm::vec2 b, float tolerance = 0.05f) {
  if (glm::distance(a, b) <= tolerance) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y << ")";
}

glm::vec2 Mirror(glm::vec2 p, const ScreenFold& f) {
  const glm::vec2 n(-f.direction.y, f.direction.x);
  return p - 2.f * glm::dot(p - f.point, n) * n;
}

TEST_F(BookTest, ReleasePastTheMiddleTurnsForwardOtherwiseThePageFallsBack) {
  struct Case {
    const char* name;
    glm::vec2 dragTo;
    bool turns;
  };
  const Case cases[] = {
      {"just past the spine", {kSpine - 12.f, 450.f}, true},
      {"just short of the spine", {kSpine + 12.f, 450.f}, false},
      {"far beyond reach on the turned side", {-300.f, 300.f}, true},
      {"barely lifted", {kFree - 15.f, 440.f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    book->SetCurrentPaper(0);
    turned.clear();
    ASSERT_TRUE(book->BeginDrag({kFree - 2.f, 440.f}));
    book->DragTo(c.dragTo);
    Frames(1);
    EXPECT_TRUE(book->IsPageMoving());
    book->EndDrag();
    EXPECT_EQ(book->state(), c.turns ? PageCurlState::TurningForward : PageCurlState::FallingBack);
    const double duration = c.turns ? book->turnDuration : book->fallBackDuration;
    // Still animating just before its time, settled right after.
    EXPECT_EQ(FramesWithTurn(duration - 3.0 / 60.0), 0);
    EXPECT_TRUE(book->IsPageMoving());
    EXPECT_EQ(FramesWithTurn(0.2), c.turns ? 1 : 0);
    EXPECT_FALSE(book->IsPageMoving());
    EXPECT_EQ(book->state(), PageCurlState::Idle);
    EXPECT_EQ(turned, c.turns ? std::vector<int>{0} : std::vector<int>{});
    EXPECT_EQ(book->currentPaper(), c.turns ? 1 : 0);
    EXPECT_FALSE(book->FoldOnScreen());
  }
}

TEST_F(BookTest, ThePointerPeelsThePageBeforeAnyWorldColliderAndOnlyOnThePage) {
  // As in the game: the UI toolkit takes presses on its widgets first (the
  // curl canvas has none), then the book, then a world collider with a
  // handler behind the whole screen.
  InstallUiBridge();
  struct Uninstall {
    ~Uninstall() { UninstallUiBridge(); }
  } uninstall;
  GameObject* wall = Create("Wall");
  wall->AddComponent<BoxCollider2D>()->size = {100.f, 100.f};
  wall->AddComponent<Recorder>("wall", &received);

  Press({kSpine - 40.f, 480.f});  // off the page: the world gets it
  Frames(1);
  Lift({kSpine - 40.f, 480.f});
  Frames(1);
  EXPECT_EQ(Got(), (Calls{"wall.down", "wall.up", "wall.click"}));
  EXPECT_FALSE(book->IsPageMoving());
  received.clear();

  Press({kFree - 5.f, 480.f});
  Frames(1);
  EXPECT_TRUE(book->IsDragging());
  for (float x = kFree - 50.f; x > kSpine - 120.f; x -= 50.f) {
    MoveTo({x, 480.f});
    Frames(1);
    EXPECT_TRUE(book->IsPageMoving());
  }
  ASSERT_TRUE(book->FoldOnScreen());
  EXPECT_TRUE(Near(book->FoldOnScreen()->heldPoint, {kSpine - 100.f + 5.f, 480.f}));  // the edge keeps its offset
  Lift({kSpine - 100.f, 480.f});
  Frames(1);
  EXPECT_EQ(book->state(), PageCurlState::TurningForward);
  Seconds(0.5);
  EXPECT_EQ(turned, std::vector<int>{0});
  EXPECT_TRUE(received.empty());  // the world heard nothing of the peel
}

TEST_F(BookTest, APressTakesThePageOnlyWhereAndWhenItMay) {
  struct Case {
    const char* name;
    float grabZone;
    bool interactable;
    glm::vec2 press;
    bool pointerTakes;
    bool scriptTakes;
  };
  const Case cases[] = {
      {"anywhere on the page", 1.f, true, {kSpine + 10.f, 500.f}, true, true},
      {"outside the zone by the free edge", 0.25f, true, {kSpine + 100.f, 500.f}, false, false},
      {"inside the zone by the free edge", 0.25f, true, {kFree - 30.f, 500.f}, true, true},
      {"above the page", 1.f, true, {300.f, kTop + 5.f}, false, false},
      {"not interactable: scripts only", 1.f, false, {300.f, 480.f}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    book->SetCurrentPaper(0);
    book->grabZone = c.grabZone;
    book->interactable = c.interactable;
    EXPECT_EQ(Input::Raycast(c.press).object == &book->gameObject(), c.pointerTakes);
    EXPECT_EQ(book->BeginDrag(c.press), c.scriptTakes);
    book->EndDrag();
  }
  // Nothing to take while a page moves, once every paper is turned, or while disabled.
  book->interactable = true;
  book->grabZone = 1.f;
  ASSERT_TRUE(book->TurnForward());
  EXPECT_FALSE(book->BeginDrag({300.f, 480.f}));
  book->SetCurrentPaper(2);
  EXPECT_FALSE(book->BeginDrag({300.f, 480.f}));
  book->SetCurrentPaper(0);
  book->SetEnabled(false);
  EXPECT_EQ(Input::Raycast({300.f, 480.f}).object, nullptr);
}

TEST_F(BookTest, TheFoldMirrorsTheHeldCornerOntoTheFinger) {
  struct Case {
    const char* name;
    glm::vec3 position;  // of the book in canvas units
    float rotation;
    float scale;
  };
  const Case cases[] = {{"as laid out", {0.f, 0.f, 0.f}, 0.f, 1.f},
                        {"moved, turned and grown", {-60.f, 120.f, 0.f}, 30.f, 1.4f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    book->transform().SetLocalPosition(c.position);
    book->transform().SetLocalRotation(c.rotation);
    book->SetUniformScale(c.scale);
    const auto corners = book->PageCornersOnScreen();  // spine bottom, spine top, free top, free bottom
    const glm::vec2 corner = corners[3], spine = corners[0], up = corners[1] - corners[0];
    const glm::vec2 along = corners[3] - corners[0];
    for (const glm::vec2 f : {0.8f * along + 0.15f * up, 0.3f * along + 0.5f * up, -0.6f * along + 0.1f * up}) {
      const glm::vec2 finger = spine + f;
      ASSERT_TRUE(book->BeginDrag(corner));
      book->DragTo(finger);
      const std::optional<ScreenFold> fold = book->FoldOnScreen();
      ASSERT_TRUE(fold);
      EXPECT_TRUE(Near(fold->restPoint, corner));
      EXPECT_TRUE(Near(fold->heldPoint, finger));
      EXPECT_TRUE(Near(Mirror(corner, *fold), finger));
      book->SetCurrentPaper(0);
    }
    // Out of reach the corner stops where the paper, fixed at its spine, lets it.
    ASSERT_TRUE(book->BeginDrag(corner));
    const glm::vec2 far = spine + 1.2f * along + 1.2f * up;
    book->DragTo(far);
    ASSERT_TRUE(book->FoldOnScreen());
    const glm::vec2 held = book->FoldOnScreen()->heldPoint;
    EXPECT_GT(glm::distance(held, far), 1.f);
    EXPECT_LE(glm::distance(held, corners[0]), glm::distance(corner, corners[0]) + 0.05f);
    EXPECT_LE(glm::distance(held, corners[1]), glm::distance(corner, corners[1]) + 0.05f);
    EXPECT_TRUE(Near(Mirror(corner, *book->FoldOnScreen()), held));
    book->SetCurrentPaper(0);
  }
}

TEST_F(BookTest, GivesTheCurlSetUpItsValuesOnEveryScreen) {
  EXPECT_EQ(book->canvas(), canvas);
  EXPECT_EQ(book->canvasScaler(), scaler);
  // The back picture is 400 x 200 pixels at 100 per unit.
  Bounds b = book->FirstBackPictureBounds();
  EXPECT_EQ(b.size, glm::vec3(4.f, 2.f, 0.f));
  EXPECT_EQ(b.center, glm::vec3(0.f));
  book->papers[0].back.pivot = {0.f, 0.f};
  EXPECT_EQ(book->FirstBackPictureBounds().center, glm::vec3(2.f, 1.f, 0.f));

  struct Case {
    glm::ivec2 screen;
    float match;
    float scale;        // for a camera of orthographic size 5
    float canvasScale;  // screen pixels per canvas unit
  };
  const Case cases[] = {
      {{1080, 1920}, 0.f, 1.081731f, 1.f},      {{1080, 1920}, 1.f, 1.f, 1.f},
      {{720, 1600}, 0.f, 0.865385f, 0.666667f}, {{720, 1600}, 0.5f, 0.865385f, 0.745356f},
      {{720, 1600}, 1.f, 1.f, 0.833333f},       {{1536, 2048}, 0.5f, 1.442308f, 1.231681f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
    Screen::SetSize(c.screen.x, c.screen.y);
    book->SetMatchWidthOrHeight(c.match);
    EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
    EXPECT_EQ(book->matchWidthOrHeight(), c.match);
    const float scale = book->UniformScaleFor(5.f, glm::vec2(c.screen));
    EXPECT_NEAR(scale, c.scale, 1e-4f);
    book->SetUniformScale(scale);
    EXPECT_EQ(book->uniformScale(), scale);
    EXPECT_EQ(book->transform().localScale(), glm::vec3(scale));
    // The page is drawn at that scale through the canvas's scaler, centred on the screen.
    const auto corners = book->PageCornersOnScreen();
    EXPECT_NEAR(corners[3].x - corners[0].x, 400.f * scale * c.canvasScale, 0.05f);
    EXPECT_NEAR(corners[1].y - corners[0].y, 200.f * scale * c.canvasScale, 0.05f);
    EXPECT_TRUE(Near((corners[0] + corners[2]) * 0.5f, glm::vec2(c.screen) * 0.5f));
  }
}

TEST_F(BookTest, LettingGoWhenDisabledAndResumingWhenEnabledAgain) {
  ASSERT_TRUE(book->BeginDrag({kFree - 1.f, 440.f}));
  book->DragTo({kSpine - 30.f, 440.f});
  book->gameObject().SetActive(false);
  EXPECT_EQ(book->state(), PageCurlState::TurningForward);
  Seconds(1.0);
  EXPECT_TRUE(turned.empty());
  book->gameObject().SetActive(true);
  Seconds(0.5);
  EXPECT_EQ(turned, std::vector<int>{0});
}

TEST_F(BookTest, LoadsFromContentWithTheWaxStripPictures) {
  static const bool registered = [] {
    RegisterUiTypes();
    RegisterBookTypes();
    return true;
  }();
  (void)registered;
  const char* kPrefab = R"({
    "name": "Curl", "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "matchWidthOrHeight": 1}],
    "children": [{"name": "Book", "components": [{"type": "PageCurlBook", "sortingOrder": 3, "turnDuration": 0.5,
      "grabZone": 0.5, "papers": [{"front": "sprites/book/wax_strip_front.svg",
                                   "back": {"path": "sprites/book/wax_strip_back.svg", "pixelsPerUnit": 200}}]}]}]
  })";
  PrefabResult r = Prefabs::FromText(kPrefab, "prefabs/Curl.prefab.json");
  ASSERT_TRUE(r) << (r.errors.empty() ? "" : r.errors[0]);
  GameObject* copy = Prefabs::Instantiate(*r.root);
  auto* loaded = copy->transform().Find("Book")->gameObject().GetComponent<PageCurlBook>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->sortingLayer, "UI");  // the default
  EXPECT_EQ(loaded->sortingOrder, 3);
  EXPECT_EQ(loaded->turnDuration, 0.5f);
  EXPECT_EQ(loaded->grabZone, 0.5f);
  ASSERT_EQ(loaded->papers.size(), 1u);
  EXPECT_EQ(loaded->matchWidthOrHeight(), 1.f);
  EXPECT_EQ(loaded->UniformScaleFor(5.f, {1080.f, 1920.f}), 1.f);
  EXPECT_FALSE(TextureCache::Current().IsMissing(loaded->papers[0].front.path));
  EXPECT_FALSE(TextureCache::Current().IsMissing(loaded->papers[0].back.path));
  EXPECT_EQ(loaded->PageSize(), glm::vec2(720.f, 320.f));
  EXPECT_EQ(loaded->FirstBackPictureBounds().size, glm::vec3(3.6f, 1.6f, 0.f));
}

// The same book drawn by the headless renderer.
class BookRenderTest : public BookTest {
 protected:
  void SetUp() override {
    BookTest::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    renderer = std::make_unique<Renderer>(RendererOptions{.headless = true, .width = 540, .height = 960});
    ASSERT_TRUE(renderer->ok());
    renderer->Install(*engine);
    camera->backgroundColor = {0.f, 0.f, 0.f, 1.f};
  }
  RgbaImage Render(const char* file) {
    Frames(1);
    RgbaImage image = renderer->ReadFrame();
    Renderer::SavePng(image, (Temp() / file).string());
    return image;
  }
  std::unique_ptr<Renderer> renderer;
};

TEST_F(BookRenderTest, ShowsTheFrontBeforeTheFoldTheBackOnTheFlapAndTheNextPaperUncovered) {
  // The free bottom corner (370, 430) pulled to (290, 470): the fold runs
  // through (330, 450), square to the pull.
  ASSERT_TRUE(book->BeginDrag({kFree, kBottom}));
  book->DragTo({290.f, 470.f});
  const RgbaImage image = Render("book_fold.png");
  ASSERT_TRUE(image);
  struct Probe {
    const char* what;
    glm::ivec2 at;
    glm::u8vec4 color;
  };
  const Probe probes[] = {
      {"front, lying flat", {200, 500}, {255, 0, 0, 255}},
      {"back, on the flap", {304, 468}, {0, 0, 255, 255}},
      {"next paper, uncovered", {366, 433}, {0, 255, 0, 255}},
      {"nothing turned yet left of the spine", {100, 480}, {0, 0, 0, 255}},
  };
  for (const Probe& p : probes) {
    const glm::u8vec4 got = image.AtScreen(p.at.x, p.at.y);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], p.color[i], 3) << p.what << " channel " << i;
  }
  // Along the fold on the uncovered side the flap casts a shadow: darker green.
  const glm::u8vec4 shade = image.AtScreen(334, 449);
  EXPECT_LT(shade.g, 240);
  EXPECT_EQ(shade.r, 0);

  // Turned over, the first paper lies face down left of the spine and the next one is on top.
  book->EndDrag();
  Seconds(0.4);
  ASSERT_TRUE(book->TurnForward());
  Seconds(0.5);
  const RgbaImage after = Render("book_turned.png");
  EXPECT_EQ(after.AtScreen(100, 480), glm::u8vec4(0, 0, 255, 255));
  EXPECT_EQ(after.AtScreen(300, 480), glm::u8vec4(0, 255, 0, 255));
}

TEST_F(BookRenderTest, TheWaxStripMidPeel) {
  book->papers = {{Picture("sprites/book/wax_strip_front.svg"), Picture("sprites/book/wax_strip_back.svg")}};
  book->SetUniformScale(1.2f);
  camera->backgroundColor = {0.95f, 0.78f, 0.66f, 1.f};  // skin, as under the strip
  const auto corners = book->PageCornersOnScreen();
  ASSERT_TRUE(book->BeginDrag(corners[3] + glm::vec2(-4.f, 60.f)));
  book->DragTo(corners[0] + glm::vec2(150.f, 110.f));
  const RgbaImage image = Render("book_wax.png");
  // Left of the fold the cloth strip is still flat; the flap shows the wax's amber underside.
  const glm::vec2 centre = (corners[0] + corners[2]) * 0.5f;
  const glm::u8vec4 cloth = image.AtScreen(static_cast<int>(corners[0].x) + 40, static_cast<int>(centre.y));
  EXPECT_GT(cloth.b, 200);
  EXPECT_FALSE(TextureCache::Current().IsMissing("sprites/book/wax_strip_back.svg"));
}

}  // namespace
}  // namespace mk::test
