#pragma once
// A recycling grid on a scroll area (on the same object): itemCount items
// in rows of `columns` cells, top to bottom, of which only the cells of
// rows that intersect the viewport exist. Cells come from named templates
// through a pool: the cell provider takes one with GetCell(name), fills it
// for the item and returns it; cells that scroll out of view go back to
// their pool and are filled again for other items.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/content/Fields.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace mk {

class GameObject;
class GridView;
class ScrollRect;

struct GridViewTemplate {
  Ref<GameObject> prefab;  // its object's name is the template's name
  int initialPoolSize = 0;

  static void Describe(Fields<GridViewTemplate>& f);
};

// Marks a cell made by a grid view: which template, which item it shows now.
class GridViewCell : public Component {
 public:
  std::string templateName;
  int itemIndex = -1;
  int row = -1;
  int column = -1;

  static void Describe(Fields<GridViewCell>& f);
};

class GridView : public Component {
 public:
  // Returns the cell for item `index` at (row, column), normally from GetCell.
  // Null leaves the slot empty.
  using CellProvider = std::function<GameObject*(GridView& grid, int index, int row, int column)>;

  std::vector<GridViewTemplate> templates;
  int columns = 1;
  glm::vec2 cellSize{0.f, 0.f};  // zero: the first template's size
  glm::vec2 spacing{0.f, 0.f};
  RectOffset padding;

  // Sets the items and the provider and shows the cells in view. Again later: starts over.
  void Init(int itemCount, CellProvider provider);
  bool initialized() const { return static_cast<bool>(provider_); }
  int itemCount() const { return itemCount_; }
  // Keeps the scroll position where it can; items beyond the new count disappear.
  void SetItemCount(int itemCount);
  // Asks the provider again for every cell in view.
  void ReloadData();
  // Asks the provider again for this item's cell if it is in view (else it
  // will be asked when the item comes into view).
  void RefreshItem(int index);
  // Scrolls so that the item's row is at the top of the view, `offset`
  // canvas units below it, as far as the content allows; stops any fling.
  void MoveToIndex(int index, float offset = 0.f);
  // Brings the cells in line with the scroll position (done every frame and
  // on every scroll event; callable after moving the content by hand).
  void UpdateVisibleCells();

  // A cell made from the named template: an idle one from its pool, else a
  // new copy under the content. Null (logged) for an unknown name.
  GameObject* GetCell(std::string_view templateName);
  // The cell showing the item, or null when it is not in view.
  GameObject* GetShownCell(int index) const;
  int shownCellCount() const { return static_cast<int>(shown_.size()); }
  // Cells made so far, shown or idle; for tests of the recycling.
  int createdCellCount() const { return createdCells_; }
  int rowCount() const;
  // The cell size in use (cellSize, or the first template's) and the distance between cell origins.
  glm::vec2 resolvedCellSize() const;
  glm::vec2 cellPitch() const { return resolvedCellSize() + spacing; }
  // The content's scroll distance from its top, in canvas units.
  float scrollOffset();

  ScrollRect* scrollRect() const;
  static void Describe(Fields<GridView>& f);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  struct Pool {
    std::string name;
    Ref<GameObject> prefab;
    std::vector<Ref<GameObject>> idle;
  };
  struct Shown {
    int index;
    Ref<GameObject> cell;
  };
  void PreparePools();
  Pool* FindPool(std::string_view name);
  void UpdateContentSize();
  void Recycle(GameObject* cell);
  void Provide(int index);
  void Place(GameObject& cell, int index);
  void VisibleRange(int& first, int& last);

  CellProvider provider_;
  int itemCount_ = 0;
  std::vector<Pool> pools_;
  std::vector<Shown> shown_;
  int createdCells_ = 0;
  size_t pooledTemplates_ = 0;
  bool updating_ = false;
  UiListenerId scrollListener_ = 0;
  Ref<ScrollRect> listenedScroll_;
};

}  // namespace mk
