/*
 * Runs the layout pass over rows, columns and fitted elements and compares the resulting
 * rectangles with sums done by hand. Each test builds a parent with a layout group or a fitter,
 * gives the children their wanted sizes and calls Canvas::ForceUpdateCanvases before reading
 * anything back, as many children start at 0 x 0 and get their size in that pass. Widths are
 * settled before heights, which wrapped text relies on. InParent gives a child's rectangle in the
 * parent's space, measured from the parent's pivot with y upwards.
 */
#include "UiTestSupport.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace mk::test {
namespace {

using UiLayoutTest = UiTest;

// A child's rectangle in its parent's space, after syncing.
Rect InParent(RectTransform* rt) {
  // rect() is measured from the child's own pivot, so adding the pivot's position moves it into
  // the parent's space. A 100 x 40 child with a centred pivot at (150, 0) has rect (-50, -20) and
  // so starts at (100, -20). Rotation and scale are left out.
  rt->SyncTransform();
  glm::vec2 p(rt->transform().localPosition());
  Rect r = rt->rect();
  return {r.x + p.x, r.y + p.y, r.width, r.height};
}

LayoutElement* Sized(RectTransform* rt, float minW, float prefW, float flexW, float minH = -1, float prefH = -1,
                     float flexH = -1) {
  // The heights default to -1 so that a test about widths can leave them out. The element is
  // returned for setting further fields, such as ignoreLayout.
  auto* e = rt->gameObject().AddComponent<LayoutElement>();
  e->minWidth = minW;
  e->preferredWidth = prefW;
  e->flexibleWidth = flexW;
  e->minHeight = minH;
  e->preferredHeight = prefH;
  e->flexibleHeight = flexH;
  return e;
}

TEST_F(UiLayoutTest, AColumnStacksItsChildrenWithPaddingAndSpacing) {
  // 300 x 400 centred: its space runs -150..150 by -200..200.
  RectTransform* column = MakeRect("Column", nullptr, {0, 0}, {300, 400});
  auto* group = column->gameObject().AddComponent<VerticalLayoutGroup>();
  // The order is left, right, top, bottom: children start at -150 + 10 = -140 and are 300 - 10 -
  // 20 = 270 wide.
  group->padding = {10, 20, 30, 40};
  group->spacing = 5;
  group->childForceExpandHeight = false;
  RectTransform* a = MakeRect("A", &column->transform(), {0, 0}, {0, 0});
  RectTransform* b = MakeRect("B", &column->transform(), {0, 0}, {0, 0});
  RectTransform* skipped = MakeRect("Skipped", &column->transform(), {7, 7}, {7, 7});
  Sized(a, -1, -1, -1, 20, 100);
  Sized(b, -1, -1, -1, 20, 50);
  Sized(skipped, -1, -1, -1)->ignoreLayout = true;

  Canvas::ForceUpdateCanvases();
  // Stacking goes down from the top at 200: A's lower edge is at 200 - 30 - 100 = 70, and B's,
  // after the spacing of 5, is at 15.
  EXPECT_EQ(InParent(a), (Rect{-140, 200 - 30 - 100, 270, 100})) << "width: the column minus side padding";
  EXPECT_EQ(InParent(b), (Rect{-140, 200 - 30 - 100 - 5 - 50, 270, 50}));
  EXPECT_TRUE(Near(skipped->anchoredPosition, {7, 7})) << "taken out of layout";
  // Skipped is left out of this sum too: two children and a single gap give 225.
  EXPECT_FLOAT_EQ(group->LayoutPreferredSize(Axis::Vertical), 30 + 100 + 5 + 50 + 40);
}

TEST_F(UiLayoutTest, ARowSharesItsWidthByMinPreferredAndFlexibleSizes) {
  struct Case {
    const char* name;
    float width;
    TextAnchor alignment;
    float flexA, flexB;
    float expectedLeftA, expectedWidthA, expectedLeftB, expectedWidthB;
  };
  // Both children: min 50, preferred 100.
  const Case cases[] = {
      {"free space by flexibility 1 : 2", 500, TextAnchor::UpperLeft, 1, 2, 0, 200, 200, 300},
      {"no flexibility: aligned in the middle", 500, TextAnchor::MiddleCenter, 0, 0, 150, 100, 250, 100},
      {"no flexibility: aligned right", 500, TextAnchor::UpperRight, 0, 0, 300, 100, 400, 100},
      {"too narrow: between min and preferred alike", 150, TextAnchor::UpperLeft, 1, 1, 0, 75, 75, 75},
      {"narrower than the minimum", 80, TextAnchor::UpperLeft, 0, 0, 0, 50, 50, 50},
  };
  // The preferred widths add up to 200. In 500 the spare 300 goes 1 : 2, giving 100 + 100 and 100
  // + 200, or without flexibility becomes the margin, halved for the middle. 150 is halfway
  // between the minimum total of 100 and 200, so each child gets 75. In 80 both keep their minimum
  // of 50 and run 20 past the end.
  for (const Case& c : cases) {
    GameObject* root = &MakeStretch("Root", nullptr)->gameObject();
    // The pivot is on the left edge, so x starts at 0 there and the expected lefts are plain
    // distances.
    RectTransform* row = MakeRect("Row", &root->transform(), {0, 0}, {c.width, 100}, {0.5f, 0.5f}, {0, 0.5f});
    auto* group = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    group->childAlignment = c.alignment;
    // With force-expand on, the spare width would be shared out even at flexibility 0, and the
    // alignment would have nothing left to place.
    group->childForceExpandWidth = false;
    RectTransform* a = MakeRect("A", &row->transform(), {0, 0}, {0, 0});
    RectTransform* b = MakeRect("B", &row->transform(), {0, 0}, {0, 0});
    Sized(a, 50, 100, c.flexA);
    Sized(b, 50, 100, c.flexB);
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(InParent(a).x, c.expectedLeftA, 0.01f) << c.name;
    EXPECT_NEAR(InParent(a).width, c.expectedWidthA, 0.01f) << c.name;
    EXPECT_NEAR(InParent(b).x, c.expectedLeftB, 0.01f) << c.name;
    EXPECT_NEAR(InParent(b).width, c.expectedWidthB, 0.01f) << c.name;
    // Removed before the next case, so each row is laid out without the previous one on the
    // canvas.
    scene().DestroyImmediate(root);
  }
}

TEST_F(UiLayoutTest, UncontrolledChildrenKeepTheirSizeAndForceExpandSpacesThemOut) {
  RectTransform* row = MakeRect("Row", nullptr, {0, 0}, {600, 100}, {0.5f, 0.5f}, {0, 0.5f});
  auto* group = row->gameObject().AddComponent<HorizontalLayoutGroup>();
  // The group may place these children but not resize them. 600 units make two cells of 300 with
  // middles at 150 and 450, so the 100-wide children start at 100 and 400; heights 40 and 60 give
  // -20 and -30.
  group->childControlWidth = false;
  group->childControlHeight = false;
  group->childForceExpandWidth = true;
  group->childAlignment = TextAnchor::MiddleCenter;
  RectTransform* a = MakeRect("A", &row->transform(), {0, 0}, {100, 40});
  RectTransform* b = MakeRect("B", &row->transform(), {0, 0}, {100, 60});
  Canvas::ForceUpdateCanvases();
  // Each gets a 300-wide cell and sits in its middle.
  EXPECT_EQ(InParent(a), (Rect{100, -20, 100, 40}));
  EXPECT_EQ(InParent(b), (Rect{400, -30, 100, 60}));
}

TEST_F(UiLayoutTest, AFitterSizesAGroupOrALabelToItsContent) {
  // Anchor and pivot are both at the top, so the fitted height extends downwards and the top edge
  // stays in place.
  RectTransform* list = MakeRect("List", nullptr, {0, 0}, {400, 10}, {0.5f, 1}, {0.5f, 1});
  auto* group = list->gameObject().AddComponent<VerticalLayoutGroup>();
  group->padding = {0, 0, 15, 25};
  group->spacing = 10;
  group->childForceExpandHeight = false;
  list->gameObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  for (const char* name : {"A", "B", "C"})
    Sized(MakeRect(name, &list->transform(), {0, 0}, {0, 0}), -1, -1, -1, -1, 80);
  Canvas::ForceUpdateCanvases();
  // 15 + 240 + 20 + 25 = 300, which replaces the height of 10 given at the start.
  EXPECT_FLOAT_EQ(list->rect().height, 15 + 3 * 80 + 2 * 10 + 25);

  RectTransform* plate = MakeRect("Plate", nullptr, {0, 0}, {10, 10});
  auto* label = plate->gameObject().AddComponent<Text>();
  label->text = "Choose one";
  // Overflow keeps the caption on one line, so its preferred width does not depend on the 10-unit
  // plate it starts in.
  label->horizontalOverflow = HorizontalWrapMode::Overflow;
  auto* fitter = plate->gameObject().AddComponent<ContentSizeFitter>();
  fitter->horizontalFit = fitter->verticalFit = FitMode::PreferredSize;
  Canvas::ForceUpdateCanvases();
  EXPECT_GT(label->preferredWidth(), 0.f);
  EXPECT_FLOAT_EQ(plate->rect().width, label->preferredWidth());
  EXPECT_FLOAT_EQ(plate->rect().height, label->preferredHeight());

  // Called directly, outside the canvas pass, the fitter measures afresh.
  const float oneLine = plate->rect().width;
  label->text = "Choose one of the three";
  // No canvas update runs after the text change, so the greater width can come only from this
  // call.
  fitter->SetLayoutHorizontal();
  EXPECT_GT(plate->rect().width, oneLine);
}

TEST_F(UiLayoutTest, WrappedTextGrowsTallerInANarrowerColumn) {
  RectTransform* column = MakeRect("Column", nullptr, {0, 0}, {600, 10});
  column->gameObject().AddComponent<VerticalLayoutGroup>()->childForceExpandHeight = false;
  column->gameObject().AddComponent<ContentSizeFitter>()->verticalFit = FitMode::PreferredSize;
  RectTransform* rt = MakeRect("Label", &column->transform(), {0, 0}, {0, 0});
  auto* label = rt->gameObject().AddComponent<Text>();
  label->text = "Pick the lipstick that suits her best and then tap the check mark";
  Canvas::ForceUpdateCanvases();
  const float wide = column->rect().height;
  // A third of the width needs more lines. How many depends on the font, so the check asks just
  // for more than one and a half times the height.
  column->sizeDelta.x = 200;
  Canvas::ForceUpdateCanvases();
  EXPECT_GT(column->rect().height, wide * 1.5f) << "heights are measured at the widths just set";
}

}  // namespace
}  // namespace mk::test
