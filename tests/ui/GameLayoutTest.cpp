// Every screen of the game at the shapes and densities of real devices: its
// widgets (buttons, switches, labels, cards) lie inside the screen and apart
// from each other, and every control takes a finger's 48 dp. Each screen is
// drawn too; with MAKEOVER_LAYOUT_SHOTS=DIR the pictures are kept in DIR
// (for instance `MAKEOVER_LAYOUT_SHOTS=/tmp/shots build/dev/tests/ui/test_ui_screens
// --gtest_filter='*Layout*'`), to be looked at.
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "GameScreensFixture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBridge.h"

namespace mk::test {
namespace {

struct Shape {
  const char* name;
  int width, height;
  float dpi;
};

const Shape kShapes[] = {
    {"tall_phone", 1080, 2400, 420},  // 411 dp wide
    {"short_phone", 720, 1280, 320},  // 360 dp wide: the smallest common phone
    {"tablet", 1536, 2048, 320},
    {"desktop", 540, 960, 96},  // the reference window on a plain monitor
};

struct Widget {
  GameObject* object;
  Rect box;  // on screen
  bool control;
  bool scrolls;  // a scroll view, whose content may pass under the banner
};

Rect BoxOf(const RectTransform& rt) {
  const auto c = rt.ScreenCorners();
  glm::vec2 lo = c[0], hi = c[0];
  for (const glm::vec2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect::FromMinMax(lo, hi);
}

bool Holds(const GameObject* outer, const GameObject* inner) {
  for (const GameObject* o = inner; o; o = o->parentObject())
    if (o == outer) return true;
  return false;
}

template <class T>
T* Live(GameObject& o) {
  for (auto& c : o.components())
    if (auto* t = dynamic_cast<T*>(c.get()); t && t->isActiveAndEnabled()) return t;
  return nullptr;
}

class GameLayoutTest : public GameScreensTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    GameScreensTest::SetUp();
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    renderer = std::make_unique<Renderer>(RendererOptions{.headless = true, .width = GetParam().width,
                                                          .height = GetParam().height});
    ASSERT_TRUE(renderer->ok());
    renderer->SetRenderEvery(0);
    renderer->Install(*engine);
    InstallUiBridge();
    Screen::SetDpi(GetParam().dpi);
    ASSERT_EQ(Screen::width(), GetParam().width);
  }
  void TearDown() override {
    renderer.reset();
    GameScreensTest::TearDown();
  }

  // The widgets under `root`: controls, labels with text, and pictures that
  // take touches without covering the whole screen (cards, plates), where
  // no group has faded them out. What a
  // scroll view's mask holds moves with the scroll and is left to the
  // grid's own check.
  void Collect(GameObject& root, std::vector<Widget>& out) {
    if (!root.activeInHierarchy()) return;
    if (auto* group = Live<CanvasGroup>(root); group && group->alpha <= 0.f) return;  // faded out
    auto* rt = root.GetComponent<RectTransform>();
    const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    if (rt) {
      const Rect box = BoxOf(*rt);
      auto* control = Live<Selectable>(root);
      auto* text = Live<Text>(root);
      auto* image = Live<Image>(root);
      const bool plate = image && image->raycastTarget && !(box.Contains(screen.min()) && box.Contains(screen.max()));
      const bool mask = Live<RectMask2D>(root) != nullptr;
      if (control || (text && !text->text.empty()) || plate)
        out.push_back({&root, box, control && control->IsInteractable(), mask});
      if (mask) return;
    }
    for (auto& child : root.children()) Collect(*child, out);
  }

  // Checks the screen made of `roots` as it stands; `name` names the picture.
  // Once the adverts have started, a phone's banner takes the bottom 50 dp.
  void CheckScreen(const std::string& name, std::vector<GameObject*> roots, bool banner = true) {
    SCOPED_TRACE(std::string(GetParam().name) + " " + name);
    Canvas::ForceUpdateCanvases();
    std::vector<Widget> widgets;
    for (GameObject* r : roots) {
      ASSERT_TRUE(r && r->activeInHierarchy()) << "the screen is not up";
      Collect(*r, widgets);
    }
    ASSERT_FALSE(widgets.empty());
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float slack = 1.f;
    for (const Widget& a : widgets) {
      const Rect& b = a.box;
      EXPECT_TRUE(b.xMin() >= -slack && b.yMin() >= -slack && b.xMax() <= w + slack && b.yMax() <= h + slack)
          << Path(a.object) << " is cut off: " << Describe(b);
      if (banner && !a.scrolls) {
        EXPECT_GE(b.yMin(), Screen::DpToPixels(50) - slack) << Path(a.object) << " lies under the banner advert";
      }
    }
    for (size_t i = 0; i < widgets.size(); ++i)
      for (size_t j = i + 1; j < widgets.size(); ++j) {
        const Widget &a = widgets[i], &b = widgets[j];
        if (Holds(a.object, b.object) || Holds(b.object, a.object)) continue;
        const Rect in = a.box.Intersect(b.box);
        EXPECT_FALSE(in.width > slack && in.height > slack)
            << Path(a.object) << " " << Describe(a.box) << " overlaps " << Path(b.object) << " " << Describe(b.box);
      }
    // A finger anywhere within 48 dp about a control's centre presses that control.
    const float reach = 0.5f * Screen::MinTouchPixels() - 1.f;
    for (const Widget& a : widgets) {
      if (!a.control) continue;
      const glm::vec2 c = a.box.center();
      for (glm::vec2 d : {glm::vec2(0, 0), glm::vec2(-reach, 0), glm::vec2(reach, 0), glm::vec2(0, -reach),
                          glm::vec2(0, reach)}) {
        Graphic* hit = Canvas::RaycastAll(c + d);
        EXPECT_TRUE(hit && Holds(a.object, &hit->gameObject()))
            << Path(a.object) << " misses a tap at " << d.x << ", " << d.y << " px from its centre (took "
            << (hit ? Path(&hit->gameObject()) : std::string("nothing")) << ")";
      }
    }
    Shoot(name);
  }

  void Shoot(const std::string& name) {
    const char* dir = std::getenv("MAKEOVER_LAYOUT_SHOTS");
    const std::filesystem::path folder = dir && *dir ? std::filesystem::path(dir) : Temp();
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(renderer->SaveScreenshot((folder / (std::string(GetParam().name) + "_" + name + ".png")).string()));
  }

  static std::string Path(const GameObject* o) {
    std::string p;
    for (; o; o = o->parentObject()) p = "/" + o->name() + p;
    return p;
  }
  static std::string Describe(const Rect& r) {
    std::ostringstream s;
    s << "(" << r.xMin() << ".." << r.xMax() << " x " << r.yMin() << ".." << r.yMax() << ")";
    return s.str();
  }

  std::unique_ptr<Renderer> renderer;
};

TEST_P(GameLayoutTest, EveryScreenFitsAndEveryControlTakesAFinger) {
  auto net = std::make_unique<FakeNetwork>();
  FakeNetwork* network = net.get();
  Platform::SetNetwork(std::move(net));
  LoadGame();
  Frames(2);
  CheckScreen("splash", {&nav->UISplash_->gameObject()}, false);
  Seconds(6);
  ASSERT_EQ(home->state(), UIAnimStatus::IsShow);
  CheckScreen("home", {&home->gameObject()});

  Post(EventID::ShowListLevel);
  Seconds(1);
  CheckScreen("grid", {&list->gameObject()});
  // The cells of each shown row lie side by side inside the view.
  GridView* grid = list->mGridView.Get();
  ASSERT_TRUE(grid);
  const Rect view = BoxOf(*grid->gameObject().GetComponent<RectTransform>());
  for (int i = 0; i < 6; ++i) {
    GameObject* cell = grid->GetShownCell(i);
    ASSERT_TRUE(cell) << "cell " << i;
    const Rect box = BoxOf(*cell->GetComponent<RectTransform>());
    EXPECT_TRUE(box.xMin() >= view.xMin() - 1 && box.xMax() <= view.xMax() + 1)
        << "cell " << i << " " << Describe(box) << " sticks out of the grid " << Describe(view);
  }
  Post(EventID::HideListLevel);
  Seconds(1);

  Post(EventID::ShowSetting);
  Seconds(1);
  CheckScreen("settings", {&nav->UISetting->gameObject()});
  Post(EventID::ShowLanguage);
  Seconds(1);
  CheckScreen("language", {&nav->UIPopupLanguage->gameObject()});
  Post(EventID::HideLanguage);
  Post(EventID::HideSetting);
  Seconds(1);

  nav->UIPopupRate->Show();
  Seconds(1);
  CheckScreen("rate", {&nav->UIPopupRate->gameObject()});
  nav->UIPopupRate->Hide();
  Seconds(1);

  network->value = NetworkReachability::NotReachable;
  Post(EventID::InternetConnection, false);
  Seconds(1);
  CheckScreen("no_internet", {&nav->UIPopupInternet->gameObject()});
  network->value = NetworkReachability::ReachableViaLocalAreaNetwork;
  engine->SendBackKey();
  Seconds(1);

  Post(EventID::InitLevel);
  Seconds(3);
  ASSERT_EQ(home->state(), UIAnimStatus::IsHide);
  Post(EventID::SelectItem, SelectItemInfo{MakeupStep::LIPSTICK, 3});
  Seconds(1);
  ASSERT_TRUE(hud->cgSelectItem->interactable);
  CheckScreen("level_items", {&hud->gameObject()});
  Post(EventID::RequestConfirmItem);
  Seconds(1);
  ASSERT_TRUE(hud->btnNextStep->gameObject().activeInHierarchy());
  CheckScreen("level_confirm", {&hud->gameObject()});
  Tap(hud->btnNextStep.Get());
  Post(EventID::WinLevel);
  Seconds(3);
  ASSERT_TRUE(hud->btnNext->gameObject().activeInHierarchy());
  CheckScreen("level_won", {&hud->gameObject()});
}

INSTANTIATE_TEST_SUITE_P(Devices, GameLayoutTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& shape) { return std::string(shape.param.name); });

}  // namespace
}  // namespace mk::test
