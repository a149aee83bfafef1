/*
 * Drives a ScrollRect with simulated fingers and checks where the content is during a drag, after
 * the release and after some time. Touches go in through UiPointer; once a drag has passed the
 * threshold, the content's anchoredPosition follows the finger. Frames and Seconds let time pass,
 * which inertia, springing back and change events need. y is 0 at the top of the content and 2000
 * - 800 = 1200 at its bottom.
 */
#include "UiTestSupport.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace mk::test {
namespace {

// A 600 x 800 viewport in the middle of the screen with a 2000-tall content
// hung from its top edge: the content can scroll 1200 units.
class UiScrollTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    view = MakeRect("View", nullptr, {0, 0}, {600, 800});
    AddImage(view, {1, 1, 1, 0.1f});
    view->gameObject().AddComponent<RectMask2D>();
    content = MakeRect("Content", &view->transform(), {0, 0}, {0, 2000}, {0, 1}, {0.5f, 1});
    // Stretched along the view's top edge with the pivot on it, so the content is as wide as the
    // view and moves up as y grows.
    content->anchorMax = {1, 1};
    scroll = view->gameObject().AddComponent<ScrollRect>();
    scroll->content = Ref<RectTransform>(content);
    scroll->horizontal = false;
  }
  // Press, cross the drag threshold, then move `by` in steps of one frame
  // each. Returns where the finger is.
  glm::vec2 Drag(glm::vec2 from, glm::vec2 by, int steps = 1, bool release = true) {
    UiPointer::PointerDown(from);
    // The 20 units that start the drag go the same way as by but are not part of it: for by.y =
    // 300 the finger ends 320 above the press, while the content moves 300.
    glm::vec2 start = from + glm::vec2(0, by.y >= 0 ? 20 : -20);
    UiPointer::PointerMove(start);
    for (int i = 1; i <= steps; ++i) {
      // With a frame after each step, the finger's speed is by divided over that many frames.
      UiPointer::PointerMove(start + by * (float(i) / float(steps)));
      Frames(1);
    }
    // With release false the finger stays down, and the caller has to lift it at the returned
    // position.
    if (release) UiPointer::PointerUp(start + by);
    return start + by;
  }

  RectTransform* view = nullptr;
  RectTransform* content = nullptr;
  ScrollRect* scroll = nullptr;
};

TEST_F(UiScrollTest, TheContentFollowsTheFingerOnItsAxisOnly) {
  scroll->inertia = false;
  // horizontal is off in SetUp, so the 120 sideways is dropped.
  Drag(Screen({0, -200}), {120, 300});
  EXPECT_TRUE(Near(content->anchoredPosition, {0, 300})) << "moved from where the drag was recognised";
  EXPECT_TRUE(scroll->velocity() == glm::vec2(0.f));
  Frames(10);
  EXPECT_TRUE(Near(content->anchoredPosition, {0, 300}));
}

TEST_F(UiScrollTest, BoundsHoldTheContentInsideTheView) {
  struct Case {
    const char* name;
    MovementType type;
    glm::vec2 drag;
    float whileHeld;  // content y while the finger is still down
    float settled;    // a second after the release
  };
  const Case cases[] = {
      {"clamped at the top", MovementType::Clamped, {0, -200}, 0, 0},
      {"clamped at the bottom", MovementType::Clamped, {0, 1500}, 1200, 1200},
      {"unrestricted", MovementType::Unrestricted, {0, -200}, -200, -200},
  };
  for (const Case& c : cases) {
    // Put back to the top, as the cases share one content and the previous one may have left it
    // elsewhere.
    content->anchoredPosition = {0, 0};
    scroll->movementType = c.type;
    scroll->inertia = false;
    // The finger is held so that the limit is seen during the drag and again after the release.
    // Pulling 200 past the top gives 0 when clamped and -200 when unrestricted; 1500 upwards stops
    // at 1200.
    glm::vec2 finger = Drag(Screen({0, 0}), c.drag, 1, false);
    EXPECT_NEAR(content->anchoredPosition.y, c.whileHeld, 0.01f) << c.name;
    UiPointer::PointerUp(finger);
    Seconds(1);
    EXPECT_NEAR(content->anchoredPosition.y, c.settled, 0.01f) << c.name;
  }
}

TEST_F(UiScrollTest, ElasticContentOvershootsLessThanTheFingerAndSpringsBack) {
  scroll->movementType = MovementType::Elastic;
  glm::vec2 finger = Drag(Screen({0, 0}), {0, -300}, 1, false);
  // The exact overshoot is left open; it just has to lie between 0 and the finger's -300.
  const float y = content->anchoredPosition.y;
  EXPECT_LT(y, 0.f);
  EXPECT_GT(y, -300.f) << "past the end it follows the finger less and less";
  UiPointer::PointerUp(finger);
  // Three frames are enough to see the content turn back; after a further second it must be within
  // half a unit of the end.
  Frames(3);
  EXPECT_GT(content->anchoredPosition.y, y);
  Seconds(1);
  EXPECT_NEAR(content->anchoredPosition.y, 0.f, 0.5f);
}

TEST_F(UiScrollTest, AFlingCarriesOnAndSlowsDown) {
  scroll->movementType = MovementType::Elastic;
  // 400 of the 1200 units are used by the drag, which leaves room to watch the fling slow down.
  Drag(Screen({0, -300}), {0, 400}, 8);  // 50 units a frame
  const float released = content->anchoredPosition.y;
  EXPECT_GT(scroll->velocity().y, 1000.f) << "about 3000 units a second";
  Frames(10);
  const float later = content->anchoredPosition.y;
  EXPECT_GT(later, released + 100.f);
  // Read between two equal runs of frames, so the later speed has something to be compared with.
  const float speed = scroll->velocity().y;
  Frames(10);
  EXPECT_LT(scroll->velocity().y, speed);
  Seconds(5);
  // The speed must reach exactly zero, not just fade towards it.
  EXPECT_EQ(scroll->velocity(), glm::vec2(0.f));
  EXPECT_LE(content->anchoredPosition.y, 1200.f + 0.5f) << "and comes to rest inside the bounds";
}

TEST_F(UiScrollTest, NormalizedPositionRunsFromBottomToTop) {
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.f, 1e-4f) << "at the top";
  // The normalized position p counts the other way from y: y = (1 - p) * 1200, so 0 gives 1200 and
  // 0.25 gives 900.
  scroll->SetVerticalNormalizedPosition(0.f);
  EXPECT_NEAR(content->anchoredPosition.y, 1200.f, 0.01f);
  scroll->SetVerticalNormalizedPosition(0.25f);
  EXPECT_NEAR(content->anchoredPosition.y, 900.f, 0.01f);
  std::vector<float> heard;
  // Added after both moves, yet it hears 0.25: the change is reported in the next frame, not by
  // the setter.
  scroll->onValueChanged.AddListener(*scroll, [&](glm::vec2 p) { heard.push_back(p.y); });
  Frames(1);
  ASSERT_EQ(heard.size(), 1u);
  EXPECT_NEAR(heard[0], 0.25f, 1e-4f);
  Frames(1);
  EXPECT_EQ(heard.size(), 1u) << "only when the content moved";
}

TEST_F(UiScrollTest, DraggingAButtonScrollsInsteadOfClicking) {
  scroll->inertia = false;
  Button* cell = MakeButton("Cell", &content->transform(), {0, -300}, {500, 200});
  auto* cellRect = cell->gameObject().GetComponent<RectTransform>();
  // Hung from the content's top, which is at 400, the cell has its middle 300 lower, at y = 100,
  // where the finger goes down.
  cellRect->anchorMin = cellRect->anchorMax = {0.5f, 1};
  const glm::vec2 onCell = Screen({0, 100});
  Tap(onCell);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Cell"})) << "a tap still clicks";
  clicks.clear();

  UiPointer::PointerDown(onCell);
  UiPointer::PointerMove(onCell + glm::vec2(0, 4));
  EXPECT_EQ(UiPointer::dragTarget(), nullptr) << "within the threshold it is still a press";
  // The drag is recognised at 60, so of the full 160 the content moves 160 - 60 = 100. From here
  // on the press belongs to the scroll, and the release gives no click.
  UiPointer::PointerMove(onCell + glm::vec2(0, 60));
  EXPECT_EQ(UiPointer::dragTarget(), scroll);
  UiPointer::PointerMove(onCell + glm::vec2(0, 160));
  UiPointer::PointerUp(onCell + glm::vec2(0, 160));
  EXPECT_TRUE(clicks.empty());
  EXPECT_NEAR(content->anchoredPosition.y, 100.f, 0.01f);
}

}  // namespace
}  // namespace mk::test
