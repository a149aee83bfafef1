#include <stdexcept>

#include "UiTestSupport.h"
#include "engine/Scene.h"

namespace mk::test {
namespace {

using UiButtonTest = UiTest;

struct GroupSetup {
  bool present = false;
  float alpha = 1.f;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;
};

GroupSetup Group(float alpha, bool interactable, bool blocks, bool ignoreParents = false) {
  return {true, alpha, interactable, blocks, ignoreParents};
}

void AddGroup(GameObject& o, const GroupSetup& setup) {
  if (!setup.present) return;
  auto* g = o.AddComponent<CanvasGroup>();
  g->alpha = setup.alpha;
  g->interactable = setup.interactable;
  g->blocksRaycasts = setup.blocksRaycasts;
  g->ignoreParentGroups = setup.ignoreParentGroups;
}

TEST_F(UiButtonTest, OpacityGroupsDecideWhetherATapReachesTheButton) {
  // Back to front: a full-screen button "Back", a panel holding "Button" in
  // the middle of the screen, and optionally a modal layer over everything.
  struct Case {
    const char* name;
    GroupSetup panel;
    GroupSetup onButton;
    bool modal = false;
    GroupSetup modalGroup;
    bool modalTakesTouches = true;
    bool buttonInteractable = true;
    const char* clicked;  // "" when nobody gets the click
  };
  const Case cases[] = {
      {"no groups", {}, {}, false, {}, true, true, "Button"},
      {"a plain group", Group(1, true, true), {}, false, {}, true, true, "Button"},
      {"an invisible group still takes touches", Group(0, true, true), {}, false, {}, true, true, "Button"},
      {"a group that lets touches through", Group(1, true, false), {}, false, {}, true, true, "Back"},
      {"a group that is not interactable swallows the tap", Group(1, false, true), {}, false, {}, true, true, ""},
      {"a modal layer blocks the button", {}, {}, true, Group(0.5f, true, true), true, true, ""},
      {"a modal layer that lets touches through", {}, {}, true, Group(0.5f, true, false), true, true, "Button"},
      {"a modal picture that takes no touches", {}, {}, true, {}, false, true, "Button"},
      {"a parent's non-interactable group wins over the child's",
       Group(1, false, true),
       Group(1, true, true),
       false,
       {},
       true,
       true,
       ""},
      {"a parent's pass-through group wins over the child's",
       Group(1, true, false),
       Group(1, true, true),
       false,
       {},
       true,
       true,
       "Back"},
      {"a group that ignores its parents",
       Group(1, false, false),
       Group(1, true, true, true),
       false,
       {},
       true,
       true,
       "Button"},
      {"the button itself switched off", {}, {}, false, {}, true, false, ""},
  };
  for (const Case& c : cases) {
    clicks.clear();
    GameObject* root = &MakeStretch("Scene", nullptr)->gameObject();
    MakeButton("Back", &root->transform(), {0, 0}, {1080, 1920});
    RectTransform* panel = MakeStretch("Panel", &root->transform());
    AddGroup(panel->gameObject(), c.panel);
    Button* button = MakeButton("Button", &panel->transform(), {0, 0}, {400, 200});
    AddGroup(button->gameObject(), c.onButton);
    button->interactable = c.buttonInteractable;
    if (c.modal) {
      RectTransform* modal = MakeStretch("Modal", &root->transform());
      AddImage(modal, {0, 0, 0, 0.5f})->raycastTarget = c.modalTakesTouches;
      AddGroup(modal->gameObject(), c.modalGroup);
    }
    Tap(Screen({0, 0}));
    std::vector<std::string> expected;
    if (*c.clicked) expected.push_back(c.clicked);
    EXPECT_EQ(clicks, expected) << c.name;
    scene().DestroyImmediate(root);
  }
}

TEST_F(UiButtonTest, AClickIsAReleaseOverThePressedButton) {
  Button* a = MakeButton("A", nullptr, {-300, 0}, {200, 200});
  MakeButton("B", nullptr, {300, 0}, {200, 200});
  const glm::vec2 onA = Screen({-300, 0}), onB = Screen({300, 0}), nowhere = Screen({0, 500});

  UiPointer::PointerDown(onA);
  UiPointer::PointerUp(onB);
  EXPECT_TRUE(clicks.empty()) << "pressed on A, released on B";

  // Sliding off and back before letting go still clicks; the pressed look follows the finger.
  UiPointer::PointerDown(onA);
  EXPECT_TRUE(a->isPressed());
  UiPointer::PointerMove(nowhere);
  EXPECT_FALSE(a->isPressed());
  UiPointer::PointerMove(onA + glm::vec2(5, 5));
  EXPECT_TRUE(a->isPressed());
  UiPointer::PointerUp(onA + glm::vec2(5, 5));
  EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
  EXPECT_FALSE(a->isPressed());

  // A press that misses the UI is not the UI's, and its release clicks nothing.
  EXPECT_FALSE(UiPointer::PointerDown(nowhere));
  EXPECT_FALSE(UiPointer::isPressed());
  EXPECT_FALSE(UiPointer::PointerUp(onA));
  EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(UiButtonTest, TheTargetGraphicIsTintedByState) {
  RectTransform* panel = MakeStretch("Panel", nullptr);
  auto* group = panel->gameObject().AddComponent<CanvasGroup>();
  Button* b = MakeButton("B", &panel->transform(), {0, 0}, {200, 200});
  Graphic* g = b->targetGraphic.Get();
  ASSERT_NE(g, nullptr) << "the image on the same object is the default target";

  EXPECT_EQ(g->tint(), b->colors.normalColor);
  UiPointer::PointerDown(Screen({0, 0}));
  EXPECT_EQ(g->tint(), b->colors.pressedColor);
  UiPointer::PointerUp(Screen({0, 0}));
  EXPECT_EQ(g->tint(), b->colors.normalColor);

  // A group switched off greys the button out at the next layout pass, and back.
  group->interactable = false;
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(g->tint(), b->colors.disabledColor);
  group->interactable = true;
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(g->tint(), b->colors.normalColor);
  EXPECT_EQ(g->color, glm::vec4(1.f)) << "the author's colour is left alone";
}

TEST_F(UiButtonTest, AThrowingListenerIsLoggedAndThePointerGoesOn) {
  Button* b = MakeButton("B", nullptr, {0, 0}, {200, 200});
  b->onClick.AddListener(*b, [] { throw std::runtime_error("listener failed"); });
  Tap(Screen({0, 0}));
  EXPECT_EQ(clicks.size(), 1u) << "listeners before the failing one ran";
  EXPECT_TRUE(logs.Contains("listener failed"));
  EXPECT_FALSE(UiPointer::isPressed());
  b->onClick.RemoveAllListeners();
  int after = 0;
  b->onClick.AddListener(*b, [&] { ++after; });
  Tap(Screen({0, 0}));
  EXPECT_EQ(after, 1);
}

TEST_F(UiButtonTest, PressClicksOnlyAnInteractableButton) {
  Button* b = MakeButton("B", nullptr, {0, 0}, {200, 200});
  b->Press();
  b->interactable = false;
  b->Press();
  b->interactable = true;
  b->gameObject().SetActive(false);
  b->Press();
  EXPECT_EQ(clicks, (std::vector<std::string>{"B"}));
}

TEST_F(UiButtonTest, ASmallButtonTakesTapsOverAFingersWidthUnlessAnotherPictureLiesThere) {
  // At 320 dpi a finger's 48 dp are 96 pixels: the 40-pixel buttons take
  // taps 48 pixels either way of their centres. Back to front: a full-screen
  // button, A and B side by side, C just above A, an overlay left of A.
  Screen::SetDpi(320);
  MakeButton("Backdrop", nullptr, {0, 0}, {1080, 1920});
  MakeButton("A", nullptr, {0, 0}, {40, 40});
  MakeButton("B", nullptr, {100, 0}, {40, 40});
  MakeButton("C", nullptr, {0, 60}, {40, 40});
  AddImage(MakeRect("Overlay", nullptr, {-170, 0}, {300, 300}));
  Button* off = MakeButton("Off", nullptr, {0, -300}, {40, 40});
  off->interactable = false;
  struct Case {
    glm::vec2 at;
    const char* clicked;
  };
  const Case cases[] = {
      {{30, 0}, "A"},          // beside its picture, within the finger's width
      {{0, -47}, "A"},
      {{0, -49}, "Backdrop"},  // beyond it
      {{70, 0}, "B"},          // the gap between A and B is shared
      {{0, 19}, "A"},          // A's own picture, though C's widened area reaches it
      {{0, 30}, "C"},          // the widened areas of A and C meet: C is drawn later
      {{-40, 0}, ""},          // the overlay is drawn over A's widened area
      {{0, -330}, "Backdrop"},  // a button that cannot be pressed is not widened
  };
  for (const Case& c : cases) {
    clicks.clear();
    Tap(Screen(c.at));
    EXPECT_EQ(clicks, c.clicked[0] ? std::vector<std::string>{c.clicked} : std::vector<std::string>{})
        << "at (" << c.at.x << ", " << c.at.y << ")";
  }

  // At the baseline density a finger is 48 pixels: A takes 24 either way.
  Screen::SetDpi(160);
  clicks.clear();
  Tap(Screen({30, 0}));
  EXPECT_EQ(clicks, std::vector<std::string>{"Backdrop"});
  // A density no display has is taken as the baseline.
  Screen::SetDpi(0);
  EXPECT_EQ(Screen::dpi(), Screen::kReferenceDpi);
  Screen::SetDpi(1e6f);
  EXPECT_EQ(Screen::MinTouchPixels(), 48.f);
}

}  // namespace
}  // namespace mk::test
