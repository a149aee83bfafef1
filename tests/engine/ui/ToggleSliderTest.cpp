/*
 * Drives toggles and sliders with simulated presses on the test canvas, then checks their value,
 * what the listeners heard and how the linked graphics follow. Toggles show their state through
 * the extra alpha of a check mark, sliders through the anchors of a fill and a handle. Slider
 * tests build their parts with Make and turn a fraction of the track into a screen point with
 * OnTrack.
 */
#include "UiTestSupport.h"
#include "engine/content/Prefab.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace mk::test {
namespace {

using UiToggleTest = UiTest;

TEST_F(UiToggleTest, ATapFlipsTheSwitchAndTellsTheListeners) {
  RectTransform* rt = MakeRect("Music", nullptr, {0, 0}, {200, 100});
  AddImage(rt);
  auto* toggle = rt->gameObject().AddComponent<Toggle>();
  Image* check = AddImage(MakeRect("Check", &rt->transform(), {0, 0}, {50, 50}));
  toggle->graphic = Ref<Graphic>(check);
  toggle->SetIsOnWithoutNotify(true);
  std::vector<bool> heard;
  toggle->onValueChanged.AddListener(*toggle, [&](bool on) { heard.push_back(on); });

  Tap(Screen({0, 0}));
  EXPECT_FALSE(toggle->isOn());
  EXPECT_FLOAT_EQ(check->extraAlpha(), 0.f) << "the check mark hides while off";
  Tap(Screen({0, 0}));
  EXPECT_TRUE(toggle->isOn());
  EXPECT_FLOAT_EQ(check->extraAlpha(), 1.f);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));

  // The toggle is already on here, so the first call changes nothing; the second switches it off
  // and hides the mark without a call to the listener.
  toggle->SetIsOn(true);
  toggle->SetIsOnWithoutNotify(false);
  EXPECT_EQ(heard.size(), 2u) << "no change, or a quiet one, tells nobody";
  EXPECT_FLOAT_EQ(check->extraAlpha(), 0.f);

  // The group sits on the toggle's own object and makes the tap do nothing: the state stays off
  // and the two values heard stay two.
  rt->gameObject().AddComponent<CanvasGroup>()->interactable = false;
  Tap(Screen({0, 0}));
  EXPECT_FALSE(toggle->isOn());
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(UiToggleTest, AStateFromContentIsShownAtOnce) {
  PrefabResult prefab = Prefabs::FromText(R"({
    "name": "Vibrate",
    "components": [{"type": "RectTransform"}, {"type": "Toggle", "isOn": false, "graphic": "Check"}],
    "children": [{"name": "Check", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]
  })",
                                          "toggle.prefab.json");
  ASSERT_TRUE(prefab) << (prefab.errors.empty() ? "" : prefab.errors[0]);
  // No frame runs between the copy and the checks, so the mark has to be hidden while the prefab
  // is instantiated, not at a later update.
  GameObject* o = Prefabs::Instantiate(*prefab.root, &canvasObject->transform());
  EXPECT_FALSE(o->GetComponent<Toggle>()->isOn());
  EXPECT_FLOAT_EQ(o->transform().Find("Check")->gameObject().GetComponent<Image>()->extraAlpha(), 0.f);
}

// A 1000-wide track across the middle of the screen with a fill and a 40-wide handle.
struct SliderParts {
  Slider* slider;
  RectTransform* fill;
  RectTransform* handle;
};

class UiSliderParts : public UiTest {
 protected:
  // Both areas stretch over the whole track, so the anchors of the fill and the handle inside them
  // are plain fractions of it. A value of 0.25 from left to right puts the fill's right anchor and
  // the handle's left anchor at 0.25.
  SliderParts Make(SliderDirection direction) {
    RectTransform* rt = MakeRect("Slider", nullptr, {0, 0}, {1000, 60});
    AddImage(rt);
    RectTransform* fillArea = MakeStretch("Fill Area", &rt->transform());
    RectTransform* fill = MakeStretch("Fill", &fillArea->transform());
    AddImage(fill);
    RectTransform* handleArea = MakeStretch("Handle Area", &rt->transform());
    RectTransform* handle = MakeRect("Handle", &handleArea->transform(), {0, 0}, {40, 60});
    AddImage(handle);
    auto* s = rt->gameObject().AddComponent<Slider>();
    s->direction = direction;
    s->fillRect = Ref<RectTransform>(fill);
    s->handleRect = Ref<RectTransform>(handle);
    s->SetValueWithoutNotify(0.5f);
    return {s, fill, handle};
  }
  // Fraction 0.25 is canvas x -250, screen (290, 960). Fractions above 1 are allowed and give
  // points past the right end, which the clamping check uses.
  static glm::vec2 OnTrack(float fraction) { return Screen({-500 + 1000 * fraction, 0}); }
};

TEST_F(UiSliderParts, PressingAndDraggingSetTheValue) {
  SliderParts p = Make(SliderDirection::LeftToRight);
  std::vector<float> heard;
  p.slider->onValueChanged.AddListener(*p.slider, [&](float v) { heard.push_back(v); });

  // The handle stands at 0.5 and covers only 0.48 to 0.52 of the track, so this press lands beside
  // it and moves the value straight there.
  UiPointer::PointerDown(OnTrack(0.25f));
  EXPECT_NEAR(p.slider->value(), 0.25f, 1e-4f);
  EXPECT_NEAR(p.fill->anchorMax.x, 0.25f, 1e-4f);
  EXPECT_NEAR(p.handle->anchorMin.x, 0.25f, 1e-4f);
  UiPointer::PointerMove(OnTrack(0.27f));
  EXPECT_NEAR(p.slider->value(), 0.27f, 1e-4f) << "a slider drags from the first move";
  UiPointer::PointerMove(OnTrack(1.4f));
  UiPointer::PointerUp(OnTrack(1.4f));
  EXPECT_FLOAT_EQ(p.slider->value(), 1.f) << "clamped to the track";
  // The press, the move to 0.27 and the clamped move to 1 are heard; the release at the same point
  // adds nothing.
  EXPECT_EQ(heard.size(), 3u);
}

TEST_F(UiSliderParts, DirectionRangeAndWholeNumbersShapeTheValue) {
  struct Case {
    const char* name;
    SliderDirection direction;
    float minValue, maxValue;
    bool whole;
    float pressAt;
    float expected;
  };
  // The expected values follow from the fraction pressed: right to left gives 1 - 0.25 = 0.75, the
  // range gives 10 + 0.25 * 10 = 12.5, and whole numbers turn 0.33 * 10 = 3.3 into 3.
  const Case cases[] = {
      {"left to right", SliderDirection::LeftToRight, 0, 1, false, 0.25f, 0.25f},
      {"right to left", SliderDirection::RightToLeft, 0, 1, false, 0.25f, 0.75f},
      {"a range", SliderDirection::LeftToRight, 10, 20, false, 0.25f, 12.5f},
      {"whole numbers", SliderDirection::LeftToRight, 0, 10, true, 0.33f, 3.f},
  };
  for (const Case& c : cases) {
    SliderParts p = Make(c.direction);
    p.slider->minValue = c.minValue;
    p.slider->maxValue = c.maxValue;
    p.slider->wholeNumbers = c.whole;
    Tap(OnTrack(c.pressAt));
    EXPECT_NEAR(p.slider->value(), c.expected, 1e-3f) << c.name;
    // Every round builds its slider in the same place, so the old one must be gone before the next
    // tap.
    scene().DestroyImmediate(&p.slider->gameObject());
  }
}

TEST_F(UiSliderParts, GrabbingTheHandleOffCentreDoesNotJump) {
  SliderParts p = Make(SliderDirection::LeftToRight);
  Canvas::ForceUpdateCanvases();
  // 15 pixels right of the centre is still on the handle, which reaches 20 to each side.
  const glm::vec2 onHandle = OnTrack(0.5f) + glm::vec2(15, 0);
  UiPointer::PointerDown(onHandle);
  EXPECT_FLOAT_EQ(p.slider->value(), 0.5f);
  UiPointer::PointerMove(onHandle + glm::vec2(100, 0));
  // The grab offset is kept, so 100 of 1000 pixels add exactly 0.1; without it the value would be
  // 0.615.
  EXPECT_NEAR(p.slider->value(), 0.6f, 1e-4f);
  UiPointer::PointerUp(onHandle + glm::vec2(100, 0));
}

}  // namespace
}  // namespace mk::test
