/*
 * Keeps a scrolled grid filled with cells for the rows in view and reuses those that leave it.
 * Init stores the provider and listens to the scroll rect; from then on scroll events, LateUpdate,
 * reloads and count changes lead to UpdateVisibleCells, which recycles what left the visible index
 * range and asks the provider for what is missing. Cells go from a pool's idle list through
 * GetCell and the provider into shown_, and through Recycle back to idle. Content height, visible
 * range and placement rest on the same cell size and spacing, so a change to one of these formulas
 * must be carried to the others.
 */
#include "engine/ui/GridView.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/content/Describe.h"
#include "engine/ui/ScrollRect.h"

namespace mk {

void GridViewTemplate::Describe(Fields<GridViewTemplate>& f) {
  f.Field("prefab", &GridViewTemplate::prefab).Field("initialPoolSize", &GridViewTemplate::initialPoolSize);
}

void GridViewCell::Describe(Fields<GridViewCell>&) {}

void GridView::Describe(Fields<GridView>& f) {
  f.Field("templates", &GridView::templates)
      .Field("columns", &GridView::columns)
      .Field("cellSize", &GridView::cellSize)
      .Field("spacing", &GridView::spacing)
      .Field("padding", &GridView::padding);
}

ScrollRect* GridView::scrollRect() const { return gameObject().GetComponent<ScrollRect>(); }

namespace {
RectTransform* ContentOf(const GridView& g) {
  ScrollRect* s = g.scrollRect();
  return s ? s->content.Get() : nullptr;
}
}  // namespace

void GridView::Awake() { PreparePools(); }

void GridView::LateUpdate() { UpdateVisibleCells(); }

void GridView::OnDestroy() {
  // The listener's lambda captures this view, so it must leave the scroll rect before the view is
  // gone.
  if (ScrollRect* s = listenedScroll_.Get()) s->onValueChanged.RemoveListener(scrollListener_);
}

// Appends a pool for each template past pooledTemplates_. Without a content rectangle it returns
// before counting anything, so a later GetCell or Init tries again.
void GridView::PreparePools() {
  // Templates may be added after the view woke (by code); each gets its pool once.
  if (pooledTemplates_ == templates.size() || !ContentOf(*this)) return;
  for (size_t i = pooledTemplates_; i < templates.size(); ++i) {
    GameObject* prefab = templates[i].prefab.Get();
    if (!prefab) {
      log::Error("[GridView] " + gameObject().Path() + ": a template is empty");
      continue;
    }
    // A template kept in the scene (a child of the content) is only a pattern: hide it.
    if (prefab->scene().runsCallbacks()) prefab->SetActive(false);
    // The name is copied here, so renaming the prefab later does not change the name GetCell looks
    // up.
    pools_.push_back({prefab->name(), templates[i].prefab, {}});
  }
  const size_t first = pooledTemplates_;
  // The count moves on before GetCell is called below, because GetCell enters PreparePools again;
  // with the old count that nested call would add the same pools over and over.
  pooledTemplates_ = templates.size();
  for (size_t i = first; i < templates.size(); ++i) {
    GameObject* prefab = templates[i].prefab.Get();
    for (int n = 0; prefab && n < templates[i].initialPoolSize; ++n) {
      GameObject* cell = GetCell(prefab->name());
      if (!cell) break;
      Recycle(cell);
    }
  }
}

// With duplicate names the first pool wins. The pointer leads into pools_, so it must not be kept
// across a PreparePools call that may append.
GridView::Pool* GridView::FindPool(std::string_view name) {
  for (auto& p : pools_)
    if (p.name == name) return &p;
  return nullptr;
}

GameObject* GridView::GetCell(std::string_view templateName) {
  // Comes before FindPool: it may grow pools_, which would leave a pool pointer found earlier
  // dangling.
  PreparePools();
  Pool* pool = FindPool(templateName);
  RectTransform* content = ContentOf(*this);
  if (!pool || !pool->prefab || !content) {
    log::Error("[GridView] " + gameObject().Path() + ": no cell template named \"" + std::string(templateName) + "\"");
    return nullptr;
  }
  GameObject* cell = nullptr;
  while (!cell && !pool->idle.empty()) {
    cell = pool->idle.back().Get();  // cells destroyed meanwhile are dropped
    pool->idle.pop_back();
  }
  if (!cell) {
    cell = gameObject().scene().Instantiate(*pool->prefab, &content->transform());
    ++createdCells_;
    GridViewCell* marker = cell->GetComponent<GridViewCell>();
    if (!marker) marker = cell->AddComponent<GridViewCell>();
    // Recycle finds the way back to the pool by this name.
    marker->templateName = pool->name;
  }
  // Reused cells were switched off by Recycle, so they need this as much as copies of a hidden
  // pattern.
  cell->SetActive(true);
  return cell;
}

void GridView::Recycle(GameObject* cell) {
  GridViewCell* marker = cell->GetComponent<GridViewCell>();
  // Provide puts a marker on foreign cells too but sets no template name on it, so it is the pool
  // lookup, not the marker, that tells whose cell this is.
  Pool* pool = marker ? FindPool(marker->templateName) : nullptr;
  if (!pool) {
    cell->scene().Destroy(cell);  // not one of ours: the provider made it
    return;
  }
  marker->itemIndex = marker->row = marker->column = -1;
  cell->SetActive(false);
  pool->idle.emplace_back(cell);
}

glm::vec2 GridView::resolvedCellSize() const {
  // Both sides must be positive to count: {80, 0} is ignored as a whole, and the first template
  // with a usable rectangle decides both.
  if (cellSize.x > 0.f && cellSize.y > 0.f) return cellSize;
  for (auto& t : templates)
    if (GameObject* prefab = t.prefab.Get())
      if (RectTransform* rt = prefab->GetComponent<RectTransform>()) {
        glm::vec2 s = rt->rect().size();
        if (s.x > 0.f && s.y > 0.f) return s;
      }
  return {100.f, 100.f};
}

int GridView::rowCount() const {
  const int cols = std::max(1, columns);
  // Rounds up, so a partly filled row counts: 7 items in 3 columns give (7 + 2) / 3 = 3 rows.
  return itemCount_ <= 0 ? 0 : (itemCount_ + cols - 1) / cols;
}

void GridView::UpdateContentSize() {
  RectTransform* content = ContentOf(*this);
  if (!content) return;
  // Hung from the viewport's top edge, so the anchored y is the scroll distance.
  content->anchorMin.y = content->anchorMax.y = 1.f;
  content->pivot.y = 1.f;
  const int rows = rowCount();
  // There is one gap fewer than rows: 3 rows of 50 with spacing 10 and vertical padding 20 make 20
  // + 150 + 20 = 190.
  const float h = static_cast<float>(padding.vertical()) + rows * resolvedCellSize().y +
                  static_cast<float>(std::max(0, rows - 1)) * spacing.y;
  content->SetSizeWithCurrentAnchors(Axis::Vertical, h);
}

float GridView::scrollOffset() {
  RectTransform* content = ContentOf(*this);
  return content ? content->anchoredPosition.y : 0.f;
}

void GridView::VisibleRange(int& first, int& last) {
  // An empty range has last below first; UpdateVisibleCells then recycles every shown cell and
  // provides none.
  first = 0;
  last = -1;
  ScrollRect* s = scrollRect();
  RectTransform* view = s ? s->viewRect() : nullptr;
  const int rows = rowCount();
  const float pitch = cellPitch().y, cellH = resolvedCellSize().y;
  if (!view || rows == 0 || pitch <= 0.f) return;
  const float top = scrollOffset(), viewH = view->rect().height;
  const float pad = static_cast<float>(padding.top);
  // Row r spans [pad + r * pitch, + cellH] from the content's top; it shows
  // when that span overlaps [top, top + viewH].
  int firstRow = static_cast<int>(std::floor((top - pad - cellH) / pitch)) + 1;
  // With pitch 60, cell height 50, no padding, top 55 and view height 100, the first row is
  // floor(5 / 60) + 1 = 1, as row 0 ends at 50, and the last is ceil(155 / 60) - 1 = 2, as row 3
  // starts at 180. A row that merely touches an edge is left out.
  int lastRow = static_cast<int>(std::ceil((top + viewH - pad) / pitch)) - 1;
  firstRow = std::max(firstRow, 0);
  lastRow = std::min(lastRow, rows - 1);
  if (firstRow > lastRow) return;
  const int cols = std::max(1, columns);
  first = firstRow * cols;
  // The last row may be partly filled, so its end is cut to the last item.
  last = std::min(itemCount_ - 1, lastRow * cols + cols - 1);
}

void GridView::Place(GameObject& cell, int index) {
  RectTransform* rt = cell.GetComponent<RectTransform>();
  if (!rt) return;
  const int cols = std::max(1, columns);
  const int row = index / cols, column = index % cols;
  const glm::vec2 pitch = cellPitch();
  const float left = static_cast<float>(padding.left) + column * pitch.x;
  const float top = static_cast<float>(padding.top) + row * pitch.y;
  rt->anchorMin = rt->anchorMax = glm::vec2(0.f, 1.f);
  // The cell keeps its own size; cellSize affects the distance between cells but does not resize
  // them.
  const glm::vec2 size = rt->sizeDelta;
  // The anchored position is that of the pivot, with y negative downwards: a 100 x 50 cell with a
  // centred pivot at left 110, top 60 lands at {160, -85}.
  rt->anchoredPosition = {left + size.x * rt->pivot.x, -(top + size.y * (1.f - rt->pivot.y))};
  rt->SyncTransform();
}

void GridView::Provide(int index) {
  const int cols = std::max(1, columns);
  const int row = index / cols, column = index % cols;
  GameObject* cell = provider_(*this, index, row, column);
  // A refused slot is not recorded in shown_, so the provider is asked again on every update while
  // the item stays in view.
  if (!cell) return;
  GridViewCell* marker = cell->GetComponent<GridViewCell>();
  if (!marker) marker = cell->AddComponent<GridViewCell>();
  marker->itemIndex = index;
  marker->row = row;
  marker->column = column;
  Place(*cell, index);
  shown_.push_back({index, Ref<GameObject>(cell)});
}

void GridView::UpdateVisibleCells() {
  if (!provider_ || updating_) return;
  // Providers may scroll or reload; the nested request is dropped, the outer pass covers it.
  updating_ = true;
  // Clears the flag on every way out, also when a provider throws; a flag left set would stop all
  // later updates.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{updating_};
  int first, last;
  VisibleRange(first, last);
  // Out of view first, so their cells are free for the items coming in.
  for (size_t i = shown_.size(); i-- > 0;) {
    GameObject* cell = shown_[i].cell.Get();
    // A cell destroyed from outside fails this test even when in range, so its entry is dropped
    // and the item is provided anew below.
    if (cell && shown_[i].index >= first && shown_[i].index <= last) continue;
    if (cell) Recycle(cell);
    // Walking from the back keeps the erase from shifting entries not yet visited.
    shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(i));
  }
  for (int index = first; index <= last; ++index)
    if (!GetShownCell(index)) Provide(index);
}

GameObject* GridView::GetShownCell(int index) const {
  for (auto& s : shown_)
    if (s.index == index) return s.cell.Get();
  return nullptr;
}

void GridView::Init(int count, CellProvider provider) {
  PreparePools();
  provider_ = std::move(provider);
  ScrollRect* s = scrollRect();
  // Calling Init again with the same scroll rect keeps the existing listener instead of adding a
  // second one.
  if (s && listenedScroll_.Get() != s) {
    if (ScrollRect* old = listenedScroll_.Get()) old->onValueChanged.RemoveListener(scrollListener_);
    scrollListener_ = s->onValueChanged.AddListener(*this, [this](glm::vec2) { UpdateVisibleCells(); });
    listenedScroll_ = Ref<ScrollRect>(s);
  }
  itemCount_ = std::max(0, count);
  ReloadData();
}

// Cells still in range stay as they are, without a new call to the provider; ReloadData is the way
// to refill them.
void GridView::SetItemCount(int count) {
  itemCount_ = std::max(0, count);
  UpdateContentSize();
  UpdateVisibleCells();
}

void GridView::ReloadData() {
  for (auto& s : shown_)
    if (GameObject* cell = s.cell.Get()) Recycle(cell);
  shown_.clear();
  UpdateContentSize();
  UpdateVisibleCells();
}

void GridView::RefreshItem(int index) {
  if (!provider_) return;
  for (size_t i = 0; i < shown_.size(); ++i) {
    if (shown_[i].index != index) continue;
    // Recycling first puts this cell at the back of its pool, where GetCell looks first, so a
    // provider asking for the same template gets the same object back.
    if (GameObject* cell = shown_[i].cell.Get()) Recycle(cell);
    shown_.erase(shown_.begin() + static_cast<std::ptrdiff_t>(i));
    Provide(index);
    return;
  }
}

void GridView::MoveToIndex(int index, float offset) {
  RectTransform* content = ContentOf(*this);
  ScrollRect* s = scrollRect();
  RectTransform* view = s ? s->viewRect() : nullptr;
  if (!content || !view || itemCount_ <= 0) return;
  // The height must match the current item count before the scroll limit is taken from it.
  UpdateContentSize();
  index = std::clamp(index, 0, itemCount_ - 1);
  const int row = index / std::max(1, columns);
  float top = static_cast<float>(padding.top) + row * cellPitch().y - offset;
  // Content shorter than the view gives a limit of 0, so it stays at the top. Row 5 at pitch 60
  // with offset 20 and no padding asks for 280; content of 400 in a view of 150 limits that to
  // 250.
  const float maxTop = std::max(0.f, content->rect().height - view->rect().height);
  content->anchoredPosition.y = std::clamp(top, 0.f, maxTop);
  s->StopMovement();
  UpdateVisibleCells();
}

}  // namespace mk
