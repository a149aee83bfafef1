/*
 * Fills a scrolling grid from a provider callback and checks which items have cells, where the
 * cells sit and how many were created. Init hands the grid an item count and the provider, which
 * records each request in provided; scrolling, jumping, refreshing or changing the count then
 * alters what is shown. ExpectCellsMatchTheView works out from the content's scroll position which
 * rows should show and compares that with the grid. Inertia is off in the fixture, so a scroll
 * position set by a test stays put.
 */
#include <cmath>
#include <set>

#include "UiTestSupport.h"
#include "engine/ui/GridView.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace mk::test {
namespace {

// The level list: a 1000 x 1500 scroll area of 300 x 300 cells in 3
// columns, 20 apart, 10 units of padding at the top and bottom. Rows are
// 320 apart, so at most ceil(1500 / 320) + 1 = 6 rows can show at once.
class UiGridTest : public UiTest {
 protected:
  static constexpr int kColumns = 3;
  // A cell's 300 units plus the 20 of spacing: the distance from one row or column to the next.
  static constexpr float kPitch = 320.f;
  static constexpr int kMostCells = 6 * kColumns;

  void SetUp() override {
    UiTest::SetUp();
    list = MakeRect("List", nullptr, {0, 0}, {1000, 1500});
    AddImage(list, {1, 1, 1, 0.05f});
    list->gameObject().AddComponent<RectMask2D>();
    content = MakeRect("Content", &list->transform(), {0, 0}, {0, 0}, {0, 1}, {0, 1});
    // With anchorMin left at (0, 1) this stretches the content along the list's top edge. Its
    // pivot is there too, so y is the distance scrolled down and the height grows downwards.
    content->anchorMax = {1, 1};
    // GetCell finds the template by this object name, so it must match the name used in the
    // provider.
    RectTransform* cell = MakeRect("UILevel", &content->transform(), {0, 0}, {300, 300});
    AddImage(cell);
    cell->gameObject().AddComponent<Button>();
    MakeRect("Caption", &cell->transform(), {0, 0}, {300, 60})->gameObject().AddComponent<Text>();
    templ = &cell->gameObject();

    scroll = list->gameObject().AddComponent<ScrollRect>();
    scroll->content = Ref<RectTransform>(content);
    scroll->horizontal = false;
    scroll->inertia = false;
    grid = list->gameObject().AddComponent<GridView>();
    grid->templates.push_back({Ref<GameObject>(templ), 0});
    grid->columns = kColumns;
    grid->spacing = {20, 20};
    grid->padding = {50, 50, 10, 10};
  }

  void Init(int count) {
    // The provider has to set the caption each time, since a reused cell may still carry the text
    // of the item it showed before. Captions count from 1, so item 0 reads "Level 1".
    grid->Init(count, [this](GridView& g, int index, int row, int column) {
      provided.push_back({index, row, column});
      GameObject* cell = g.GetCell("UILevel");
      cell->transform().Find("Caption")->gameObject().GetComponent<Text>()->text = "Level " + std::to_string(index + 1);
      return cell;
    });
  }
  // The position is written directly, so a frame is run for the grid to catch up before its cells
  // are checked.
  void ScrollTo(float y) {
    content->anchoredPosition.y = y;
    Frames(1);
  }
  // Every item whose row overlaps the view shows, exactly once, in its place; nothing else does.
  void ExpectCellsMatchTheView(const char* where) {
    const float top = content->anchoredPosition.y;
    int active = 0;
    for (auto& child : content->gameObject().children())
      if (child->activeSelf()) ++active;
    EXPECT_EQ(active, grid->shownCellCount()) << where << ": shown cells are the active ones";
    EXPECT_LE(grid->shownCellCount(), kMostCells) << where;
    for (int i = 0; i < grid->itemCount(); ++i) {
      const int row = i / kColumns, column = i % kColumns;
      const float rowTop = 10 + row * kPitch;
      // Both comparisons are strict, so a row that merely touches an edge does not count. At top =
      // 3210 row 9 runs from 2890 to 3190 and is out, while row 10 starts exactly at 3210 and is
      // in.
      const bool inView = rowTop < top + 1500 && rowTop + 300 > top;
      GameObject* cell = grid->GetShownCell(i);
      EXPECT_EQ(cell != nullptr, inView) << where << ": item " << i;
      if (!cell) continue;
      auto* rt = cell->GetComponent<RectTransform>();
      // The layout fields reach the local position by syncing, so this comes before the read
      // below.
      rt->SyncTransform();
      // Cell centre in the content's space (x from its left edge, y down from its top).
      const glm::vec2 centre(rt->transform().localPosition());
      // Subtracting xMin makes x count from the left edge wherever the pivot is. Item 4 is
      // expected at 50 + 320 + 150 = 520 and -(330 + 150) = -480.
      EXPECT_TRUE(Near(centre - glm::vec2(content->rect().xMin(), 0.f), {50 + column * kPitch + 150, -(rowTop + 150)}))
          << where << ": item " << i;
      auto* caption = cell->transform().Find("Caption")->gameObject().GetComponent<Text>();
      EXPECT_EQ(caption->text, "Level " + std::to_string(i + 1)) << where;
    }
  }

  struct Provided {
    int index, row, column;
    // Lets a whole list of requests be compared with one EXPECT_EQ.
    bool operator==(const Provided&) const = default;
  };
  RectTransform* list = nullptr;
  RectTransform* content = nullptr;
  GameObject* templ = nullptr;
  ScrollRect* scroll = nullptr;
  GridView* grid = nullptr;
  std::vector<Provided> provided;
};

TEST_F(UiGridTest, OnlyTheRowsInViewGetCells) {
  // 60 items in 3 columns make 20 rows, so the content is 10 + 6000 + 380 + 10 = 6400 high and can
  // scroll 6400 - 1500 = 4900.
  Init(60);
  EXPECT_FALSE(templ->activeSelf()) << "the template in the content is only a pattern";
  EXPECT_FLOAT_EQ(content->rect().height, 10 + 20 * 300 + 19 * 20 + 10);
  // Rows 0..4 start above the view's bottom edge (row 4 at 1290 < 1500).
  ASSERT_EQ(provided.size(), 15u);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(provided[i], (Provided{i, i / 3, i % 3}));
  EXPECT_EQ(grid->createdCellCount(), 15);
  ExpectCellsMatchTheView("at the top");
}

TEST_F(UiGridTest, ScrollingThroughTheListRecyclesAHandfulOfCells) {
  Init(60);
  const float end = content->rect().height - 1500;
  // Steps of 70 are shorter than a row, so rows come and go one at a time, and 70 such steps land
  // exactly on the end at 4900.
  for (float y = 0; y <= end; y += 70) {
    ScrollTo(y);
    ExpectCellsMatchTheView(("scrolled to " + std::to_string(y)).c_str());
  }
  // The way back takes longer steps and stops at 4900 - 21 * 230 = 70, just short of the top.
  for (float y = end; y >= 0; y -= 230) ScrollTo(y);
  ExpectCellsMatchTheView("back near the top");
  EXPECT_LE(grid->createdCellCount(), kMostCells) << "cells are reused, never more than fit the view";
}

TEST_F(UiGridTest, MoveToIndexPutsTheItemsRowAtTheTop) {
  Init(60);
  struct Case {
    int index;
    float scroll;
  };
  const float end = 10 + 20 * 300 + 19 * 20 + 10 - 1500;
  // Item 31 is in row 10, at 10 + 3200 = 3210. Item 59 is in row 19, at 6090, beyond the last
  // scroll position of 4900, so the move stops there; an index past the last item ends in the same
  // place.
  for (Case c : {Case{31, 10 + 10 * kPitch}, Case{2, 10}, Case{0, 10}, Case{59, end}, Case{500, end}}) {
    grid->MoveToIndex(c.index);
    EXPECT_NEAR(content->anchoredPosition.y, c.scroll, 0.01f) << c.index;
    ExpectCellsMatchTheView(("moved to " + std::to_string(c.index)).c_str());
  }
  grid->MoveToIndex(31);
  EXPECT_EQ(grid->GetShownCell(27), nullptr) << "row 9 ends 20 units above the view";
  EXPECT_NE(grid->GetShownCell(30), nullptr);
  Frames(30);
  EXPECT_NEAR(content->anchoredPosition.y, 10 + 10 * kPitch, 0.01f) << "and stays there";
}

TEST_F(UiGridTest, RefreshItemAsksTheProviderAgainOnlyForACellInView) {
  Init(60);
  // Clearing the requests made by Init leaves the refresh of item 4, at row 1 and column 1, as the
  // single entry.
  provided.clear();
  grid->RefreshItem(4);
  EXPECT_EQ(provided, (std::vector<Provided>{{4, 1, 1}}));
  grid->RefreshItem(50);
  EXPECT_EQ(provided.size(), 1u) << "out of view: asked when it scrolls in";
  EXPECT_EQ(grid->createdCellCount(), 15);
  ExpectCellsMatchTheView("after a refresh");

  provided.clear();
  // A reload asks again for the 15 items in view but fills existing cells, so the created count
  // stays as it was.
  grid->ReloadData();
  EXPECT_EQ(provided.size(), 15u);
  EXPECT_EQ(grid->createdCellCount(), 15);
}

TEST_F(UiGridTest, ChangingTheItemCountResizesTheContent) {
  Init(60);
  // Five items need two rows, the second one not full: 10 + 600 + 20 + 10 = 640.
  grid->SetItemCount(5);
  EXPECT_FLOAT_EQ(content->rect().height, 10 + 2 * 300 + 20 + 10);
  EXPECT_EQ(grid->shownCellCount(), 5);
  ExpectCellsMatchTheView("five items");
  grid->SetItemCount(0);
  EXPECT_EQ(grid->shownCellCount(), 0);
}

TEST_F(UiGridTest, AFingerScrollsTheGridAndTapsACell) {
  Init(60);
  int tapped = -1;
  grid->RefreshItem(0);
  // Cells are shared, so the cell's click asks the cell which item it shows now.
  for (auto& child : content->gameObject().children()) {
    GameObject* cell = child.get();
    if (Button* b = cell->GetComponent<Button>())
      b->onClick.AddListener(*b, [cell, &tapped] { tapped = cell->GetComponent<GridViewCell>()->itemIndex; });
  }
  // Item 4 (row 1, column 1) has its centre 10 + 320 + 150 below the list's top edge.
  const glm::vec2 item4 = Screen({-500 + 50 + 320 + 150, 750 - (10 + 320 + 150)});
  Tap(item4);
  EXPECT_EQ(tapped, 4);

  UiPointer::PointerDown(item4);
  // The first 20 units just start the drag and the scroll counts from there. The remaining 640 is
  // two rows of 320, so item 4 + 2 * 3 = 10 arrives under the finger's old place.
  UiPointer::PointerMove(item4 + glm::vec2(0, 20));
  UiPointer::PointerMove(item4 + glm::vec2(0, 20 + 640));
  UiPointer::PointerUp(item4 + glm::vec2(0, 20 + 640));
  Frames(1);
  EXPECT_NEAR(content->anchoredPosition.y, 640.f, 0.01f);
  ExpectCellsMatchTheView("after a drag");
  tapped = -1;
  Tap(item4);
  EXPECT_EQ(tapped, 10) << "two rows further down the list";
}

// A failed lookup shows in two ways: a null cell, and a log line with the grid's path and the name
// asked for.
TEST_F(UiGridTest, AnUnknownTemplateNameGivesNoCell) {
  Init(3);
  EXPECT_EQ(grid->GetCell("Nope"), nullptr);
  EXPECT_TRUE(logs.Contains("[GridView] Canvas/List: no cell template named \"Nope\""));
}

}  // namespace
}  // namespace mk::test
