#pragma once
// The level list: a recycling grid of every level of the catalogue with its
// thumbnail, caption and lock marks; the back button closes it (except on
// the last level, where the player must pick one), a cell starts its level.
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/content/Fields.h"
#include "ui/panels/UICore.h"

namespace mk {

class Button;
class GameObject;
class GridView;
class Image;
class LocalizationText;
class ScrollRect;
class Text;
class Transform;

class UILevel : public Component {
 public:
  Ref<Image> img;
  Ref<Text> text;                // "Level " + level number
  Ref<LocalizationText> label;   // the caption's localized form, when the cell has one
  Ref<GameObject> iconLock;
  Ref<GameObject> imgLock;
  Ref<GameObject> current;       // marks the current level
  Ref<Button> btn;
  int32_t index = 0;

  void FillData(int32_t index);
  // Selects the level and starts it.
  void GoToLevel();
  static void Describe(Fields<UILevel>& f);

 protected:
  void Awake() override;
};

class UIListLevel : public UICore {
 public:
  Ref<GameObject> content;
  Ref<ScrollRect> sr;
  Ref<Button> btnBack;
  Ref<Button> btnSetting;
  Ref<GridView> mGridView;
  std::vector<Ref<UILevel>> uILevels;
  bool loopgridInit = false;
  float rectWidth = 0;  // the grid's width its columns were centred for

  using UICore::Show;
  void Show(std::function<void()> onDone) override;
  void createButton();
  GameObject* OnGetItemByRowColumn(GridView& gridView, int itemIndex, int row, int column);
  static void Describe(Fields<UIListLevel>& f);

 protected:
  void Start() override;
  void Update() override;

 private:
  void CentreColumns();
};

}  // namespace mk
