/*
 * Checks how anchors, pivot, sizeDelta and anchoredPosition become a rectangle and a position, and
 * how these fields and the Transform stay in step. rect() follows from the fields straight away,
 * while the Transform catches up when SyncTransform or ScreenCorners is called, so the tests call
 * one of them before reading a local position. Syncing works both ways: a field change moves the
 * Transform, and a direct move of the Transform is written back into anchoredPosition. Copies,
 * rotation, scale and changes of parent are covered as well.
 */
#include <functional>
#include <utility>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "UiTestSupport.h"
#include "engine/Scene.h"

namespace mk::test {
namespace {

using UiRectTest = UiTest;

TEST_F(UiRectTest, AnchorsPivotAndSizeGiveTheRectangleAndPosition) {
  // In a 1000 x 500 parent (pivot in the middle, so its rectangle is -500..500 x -250..250).
  RectTransform* parent = MakeRect("Parent", nullptr, {0, 0}, {1000, 500});
  struct Case {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Rect rect;                // in the child's own space
    glm::vec2 localPosition;  // of its pivot in the parent
  };
  const Case cases[] = {
      {"centred box",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {200, 100},
       {30, -20},
       {-100, -50, 200, 100},
       {30, -20}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {-490, -230, 980, 460}, {0, 0}},
      {"bottom bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 80}, {0, 10}, {-500, 0, 1000, 80}, {0, -240}},
      {"top-right badge", {1, 1}, {1, 1}, {1, 1}, {100, 100}, {-10, -10}, {-100, -100, 100, 100}, {490, 240}},
      {"left column, pivot bottom-left", {0, 0}, {0, 1}, {0, 0}, {300, 0}, {0, 0}, {0, 0, 300, 500}, {-500, -250}},
  };
  // Size is the anchors' span of the parent plus sizeDelta, the rectangle starts at -pivot * size,
  // and the pivot sits at the anchor point plus anchoredPosition. For the bottom bar that is 1000
  // + 0 by 0 + 80, a start at (-500, 0) and y = -250 + 10 = -240.
  for (const Case& c : cases) {
    RectTransform* rt = MakeRect(c.name, &parent->transform(), c.anchoredPosition, c.sizeDelta);
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    // Checked before the sync, since the rectangle does not wait for the Transform.
    EXPECT_EQ(rt->rect(), c.rect) << c.name;
    rt->SyncTransform();
    EXPECT_TRUE(Near(glm::vec2(rt->transform().localPosition()), c.localPosition)) << c.name;
  }
}

TEST_F(UiRectTest, TheTransformFollowsTheLayoutAndKeepsDirectMoves) {
  RectTransform* parent = MakeRect("Parent", nullptr, {0, 0}, {1000, 500});
  RectTransform* rt = MakeRect("Child", &parent->transform(), {0, 0}, {100, 100}, {1, 0.5f});
  Transform& t = rt->transform();
  // x and y are passed back as they are: setting the depth must not count as a move.
  t.SetLocalPosition({t.localPosition().x, t.localPosition().y, 7.f});
  rt->SyncTransform();
  EXPECT_TRUE(Near(glm::vec2(t.localPosition()), {500, 0}));

  // The layout fields are the truth...
  rt->anchoredPosition = {-50, 20};
  // Called for its syncing; the corners are not needed. The anchor is on the parent's right edge
  // at x = 500, so the child goes to 500 - 50 = 450.
  rt->ScreenCorners();
  EXPECT_TRUE(Near(glm::vec2(t.localPosition()), {450, 20}));
  // ...a direct move of the transform (a shake) is folded into them...
  t.SetLocalPosition(t.localPosition() + glm::vec3(30, 40, 0));
  rt->ScreenCorners();
  // The move of (30, 40) is added to (-50, 20). Without this the next sync would put the element
  // back at (450, 20).
  EXPECT_TRUE(Near(rt->anchoredPosition, {-20, 60}));
  EXPECT_TRUE(Near(glm::vec2(t.localPosition()), {480, 60}));
  // ...and a parent that grows carries an element anchored to its edge along.
  parent->sizeDelta = {1200, 500};
  rt->ScreenCorners();
  // The right edge moves from 500 to 600; the offset of -20 is kept, so the position becomes 580.
  EXPECT_TRUE(Near(rt->anchoredPosition, {-20, 60}));
  EXPECT_TRUE(Near(glm::vec2(t.localPosition()), {580, 60}));
  EXPECT_FLOAT_EQ(t.localPosition().z, 7.f) << "depth is the transform's own";
}

// The cell sits 10 inside its parent's right edge: 100 - 10 = 90 in Small and 200 - 10 = 190 in
// Big. Taking the copied 90 for a direct move would turn the offset into 90 - 200 = -110.
TEST_F(UiRectTest, ACopyTakesItsPositionFromItsLayoutFields) {
  RectTransform* small = MakeRect("Small", nullptr, {-300, 0}, {200, 200});
  RectTransform* big = MakeRect("Big", nullptr, {300, 0}, {400, 400});
  RectTransform* cell = MakeRect("Cell", &small->transform(), {-10, 0}, {50, 50}, {1, 0.5f});
  // Synced first so that the original really holds the position 90 when it is copied.
  cell->SyncTransform();
  ASSERT_TRUE(Near(glm::vec2(cell->transform().localPosition()), {90, 0}));

  GameObject* copy = scene().Instantiate(cell->gameObject(), &big->transform());
  auto* copied = copy->GetComponent<RectTransform>();
  copied->SyncTransform();
  EXPECT_TRUE(Near(copied->anchoredPosition, {-10, 0})) << "the copied transform position is not a move";
  EXPECT_TRUE(Near(glm::vec2(copy->transform().localPosition()), {190, 0}));
}

TEST_F(UiRectTest, CornersAndScreenPointsGoThroughRotationAndScale) {
  RectTransform* rt = MakeRect("Box", nullptr, {100, 0}, {200, 100});
  rt->transform().SetLocalRotation(90.f);
  rt->transform().SetLocalScale({2, 2, 1});
  auto c = rt->ScreenCorners();
  // Bottom-left (-100, -50) turned a quarter and doubled is (100, -200) from the pivot.
  EXPECT_TRUE(Near(c[0], Screen({100 + 100, -200}), 0.01f));
  // The opposite corner (100, 50) turns to (-50, 100) and doubles to (-100, 200).
  EXPECT_TRUE(Near(c[2], Screen({100 - 100, 200}), 0.01f));

  // The way back: the offset from the pivot is (-20, 60), halved to (-10, 30) and turned back a
  // quarter to (30, 10).
  auto local = rt->ScreenToLocal(Screen({100 - 20, 60}));
  ASSERT_TRUE(local.has_value());
  EXPECT_TRUE(Near(*local, {30, 10}, 0.01f));
  // Turned and doubled, the box is 200 wide and 400 tall around its pivot, so 190 up is still
  // inside and 150 to the right is not.
  EXPECT_TRUE(rt->ContainsScreenPoint(Screen({100, 190})));
  EXPECT_FALSE(rt->ContainsScreenPoint(Screen({100 + 150, 0})));

  // A zero scale has no inverse, so there is no single local point to return and the result is
  // empty.
  rt->transform().SetLocalScale({0, 1, 1});
  EXPECT_FALSE(rt->ScreenToLocal(Screen({0, 0})).has_value()) << "flattened to a line";
}

TEST_F(UiRectTest, SizeWithCurrentAnchorsAccountsForTheirSpan) {
  RectTransform* parent = MakeRect("Parent", nullptr, {0, 0}, {1000, 500});
  RectTransform* rt = MakeRect("Half", &parent->transform(), {0, 0}, {0, 0});
  rt->anchorMin = {0, 0};
  rt->anchorMax = {0.5f, 1};
  // The anchors span 500 units both ways, half of 1000 and the whole of 500. sizeDelta makes up
  // the difference: 300 - 500 = -200 and 100 - 500 = -400.
  rt->SetSizeWithCurrentAnchors(Axis::Horizontal, 300);
  rt->SetSizeWithCurrentAnchors(Axis::Vertical, 100);
  EXPECT_TRUE(Near(rt->sizeDelta, {-200, -400}));
  EXPECT_TRUE(Near(rt->rect().size(), {300, 100}));
}

TEST_F(UiRectTest, TheCanvasRectangleIsCentredAndCanvasSized) {
  Screen::SetSize(1536, 2048);
  // Matching the height keeps the canvas 1920 units tall, and its width follows as 1536 * 1920 /
  // 2048 = 1440.
  scaler->matchWidthOrHeight = 1.f;
  auto* rt = canvasObject->GetComponent<RectTransform>();
  ASSERT_NE(rt, nullptr) << "a canvas brings its own layout rectangle";
  EXPECT_TRUE(Near(rt->rect().min(), {-720, -960}, 0.01f));
  EXPECT_TRUE(Near(rt->rect().size(), {1440, 1920}, 0.01f));
  EXPECT_EQ(rt->canvas(), canvas);
  // A panel's off-screen slide position is computed from this rectangle:
  // half the canvas plus the panel's extent past its pivot.
  RectTransform* panel = MakeRect("Panel", nullptr, {0, -(0.5f * 1920 + 300 * 0.5f)}, {400, 300});
  EXPECT_NEAR(panel->ScreenCorners()[1].y, 0.f, 0.01f) << "its top edge is at the screen's bottom";
}

}  // namespace
}  // namespace mk::test

namespace mk::test {
namespace {

// A stretched element's rectangle comes from whatever parent it has now:
// after each change of the tree it is measured against the new one.
TEST_F(UiTest, AStretchedRectangleFollowsItsParentThroughChangesOfTheTree) {
  // The two parents differ in size, so a child that kept an old measurement would show it after a
  // move.
  RectTransform* wide = MakeRect("Wide", nullptr, {0, 0}, {400, 200});
  RectTransform* small = MakeRect("Small", nullptr, {0, 0}, {40, 20});
  RectTransform* child = MakeStretch("Child", &wide->transform());
  // Plain has no RectTransform at first. A child under it has a null parent rectangle and zero
  // size; the search does not go on to Small above it.
  GameObject* plain = Create("Plain", &small->transform());
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"under the wide one", [] {}},
      {"moved under the small one", [&] { child->transform().SetParent(&small->transform(), false); }},
      {"moved under a plain object", [&] { child->transform().SetParent(&plain->transform(), false); }},
      {"its parent given a rectangle", [&] { plain->AddComponent<RectTransform>()->sizeDelta = {10, 10}; }},
      {"back under the wide one", [&] { child->transform().SetParent(&wide->transform(), false); }},
      {"the wide one's rectangle destroyed", [&] { scene().Destroy(wide); }},
  };
  // The changes build on each other and must run in this order: Plain gets its rectangle while the
  // child is under it, and Wide loses its own after the child has come back.
  for (const auto& [name, change] : changes) {
    change();
    // The expected parent is looked up in the tree at each step, so a pointer remembered from an
    // earlier step would show as a mismatch.
    const GameObject* p = child->gameObject().parentObject();
    const RectTransform* parentRt = p ? p->GetComponent<RectTransform>() : nullptr;
    EXPECT_EQ(child->parentRect(), parentRt) << name;
    // The child is stretched without margins, so its size equals its parent's.
    EXPECT_EQ(child->rect().size(), parentRt ? parentRt->rect().size() : glm::vec2(0.f)) << name;
  }
}

}  // namespace
}  // namespace mk::test
