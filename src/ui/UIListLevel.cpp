/*
 * Fills a recycling grid with the catalogue's stages and starts the one the player taps. Opening
 * the list hands createButton to the panel's animation; it sizes the grid to the catalogue,
 * centres the columns, reloads and scrolls to the current stage. The grid then calls back for each
 * cell it needs, and the cell reads its stage from DataManager by index. A tap selects that index
 * in the catalogue and leaves the rest to events, so list and level share no direct link.
 */
#include "ui/UIListLevel.h"

#include "audio/SoundManager.h"
#include "core/EventDispatcher.h"
#include "data/DataManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/content/Describe.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridView.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationText.h"
#include "ui/panels/UIAnimation.h"

namespace mk {

void UILevel::Describe(Fields<UILevel>& f) {
  f.Field("img", &UILevel::img)
      .Field("text", &UILevel::text)
      .Field("label", &UILevel::label)
      .Field("iconLock", &UILevel::iconLock)
      .Field("imgLock", &UILevel::imgLock)
      .Field("current", &UILevel::current)
      .Field("btn", &UILevel::btn)
      .Field("index", &UILevel::index);
}

void UILevel::Awake() {
  if (Button* b = btn.Get()) b->onClick.AddListener(*this, [this] { GoToLevel(); });
}

// Cells are recycled, so whatever one stage sets must be set or cleared again for the next. The
// index is stored before the catalogue is checked, because GoToLevel later selects by it.
void UILevel::FillData(int32_t i) {
  index = i;
  if (!DataManager::HasInstance() || !DataManager::Instance()->stagesAsset) return;
  DataManager& data = *DataManager::Instance();
  auto stage = data.stagesAsset->StageStatus(i);
  if (!stage) return;  // an empty catalogue: the cell keeps what it showed
  const bool locked = !stage->isUnlocked;
  if (GameObject* o = iconLock.Get()) o->SetActive(locked);
  if (GameObject* o = imgLock.Get()) o->SetActive(locked);
  // GoToLevel does not test the lock itself; a locked stage is kept from starting here, by
  // disabling its button.
  if (Button* b = btn.Get()) b->interactable = !locked;
  if (GameObject* o = current.Get()) o->SetActive(data.CurrentStage() == stage);
  const std::string number = std::to_string(stage->level);
  // The localized label wins when the cell has one and gets only the number; the plain text is
  // written only without it, as in "Level 12".
  if (LocalizationText* l = label.Get()) l->SetArgument(number);
  else if (Text* t = text.Get()) t->text = "Level " + number;
  if (Image* im = img.Get()) {
    const ThumbnailManager* pictures = data.thumbnailAsset.get();
    const PictureRef* pic = pictures ? pictures->GetSpriteByLevel(stage->name.value_or("")) : nullptr;
    // Cleared first, so that a reused cell does not keep the picture of the stage it showed
    // before.
    im->sprite = Sprite{};
    // A missing thumbnail (logged by the renderer) leaves the frame plain.
    const bool shown = pic && !TextureCache::Current().IsMissing(pic->file);
    if (shown) im->sprite.path = pic->file;
    // The cell's frame sets the thumbnail's size; a native size would spill over it.
    im->gameObject().SetActive(shown);
  }
}

// The stage is selected before InitLevel is posted, so that whoever handles the event can already
// read the new choice. HideListLevel goes out ahead of InitLevel.
void UILevel::GoToLevel() {
  if (DataManager::HasInstance() && DataManager::Instance()->stagesAsset)
    DataManager::Instance()->stagesAsset->StageSelect(index);
  auto& bus = *EventDispatcher::Instance();
  bus.PostEvent(EventID::HideListLevel);
  bus.PostEvent(EventID::InitLevel);
  SoundManager::Play("Button");
}

void UIListLevel::Describe(Fields<UIListLevel>& f) {
  f.Field("content", &UIListLevel::content)
      .Field("sr", &UIListLevel::sr)
      .Field("btnBack", &UIListLevel::btnBack)
      .Field("btnSetting", &UIListLevel::btnSetting)
      .Field("mGridView", &UIListLevel::mGridView);
}

void UIListLevel::Start() {
  uILevels.clear();
  if (Button* b = btnBack.Get())
    b->onClick.AddListener(*this, [] {
      EventDispatcher::Instance()->PostEvent(EventID::HideListLevel);
      SoundManager::Play("Button");
    });
  if (Button* b = btnSetting.Get())
    b->onClick.AddListener(*this, [] { EventDispatcher::Instance()->PostEvent(EventID::ShowSetting); });
  CentreColumns();
}

// Splits the width left over by the columns and puts half of it in the left padding. With a width
// of 1000, three columns of 300 and a spacing of 20, the cells take 940 and the padding becomes
// 30. Columns wider than the grid give 0, never a negative padding. The width used is kept in
// rectWidth for Update to compare against.
void UIListLevel::CentreColumns() {
  GridView* g = mGridView.Get();
  auto* rt = g ? g->gameObject().GetComponent<RectTransform>() : nullptr;
  if (!rt) return;
  rectWidth = rt->rect().width;
  const float cells = g->resolvedCellSize().x * static_cast<float>(std::max(1, g->columns)) +
                      g->spacing.x * static_cast<float>(std::max(0, g->columns - 1));
  g->padding.left = std::max(0, static_cast<int>((rectWidth - cells) / 2));
}

void UIListLevel::Update() {
  // A window resized while the list is open: the columns move back to the middle.
  GridView* g = mGridView.Get();
  auto* rt = g ? g->gameObject().GetComponent<RectTransform>() : nullptr;
  // CentreColumns stores the new width, so this test stops the work again on the next frame; the
  // reload runs once per change of width, not on every frame.
  if (!rt || rt->rect().width == rectWidth) return;
  CentreColumns();
  // Before createButton has called Init there are no cells to lay out again, so only the padding
  // is updated.
  if (g->initialized()) g->ReloadData();
}

void UIListLevel::Show(std::function<void()> onDone) {
  if (UIAnimation* a = anim()) a->Show([this] { createButton(); }, std::move(onDone), true);
  else log::Warn("[UIListLevel] no UIAnimation on the level list");
  if (Button* b = btnBack.Get()) {
    auto stage = DataManager::HasInstance() ? DataManager::Instance()->CurrentStage() : nullptr;
    const int count = DataManager::HasInstance() && DataManager::Instance()->stagesAsset
                          ? static_cast<int>(DataManager::Instance()->stagesAsset->list.size())
                          : 0;
    // The back button is hidden when the current stage's level number equals the size of the
    // catalogue: with 50 stages, at level 50. Without a current stage it stays visible.
    b->gameObject().SetActive(!(stage && stage->level == count));
  }
}

void UIListLevel::createButton() {
  GridView* grid = mGridView.Get();
  if (!grid || !DataManager::HasInstance() || !DataManager::Instance()->stagesAsset) return;
  DataManager& data = *DataManager::Instance();
  const int count = static_cast<int>(data.stagesAsset->list.size());
  // Init hands over the cell callback and runs once per list; later openings only adjust the count
  // if the catalogue has changed size.
  if (!loopgridInit) {
    grid->Init(count, [this](GridView& g, int i, int r, int c) { return OnGetItemByRowColumn(g, i, r, c); });
    loopgridInit = true;
  } else if (grid->itemCount() != count) {
    grid->SetItemCount(count);  // stages appended past the last one since the list was made
  }
  // Every cell in view is filled again (the changed ones and the current
  // mark, which also moves when a level is picked here); the others are
  // filled when they come into view.
  data.needUpdateLevel.clear();
  // The padding is set before the reload so that the cells are placed with it, and the move to the
  // current stage comes last, on the finished layout.
  CentreColumns();
  grid->ReloadData();
  if (auto stage = data.CurrentStage()) grid->MoveToIndex(stage->index, 0);
}

// The item index is used directly as the stage index, so row and column are not needed. A template
// without UILevel is logged, and its cell is still returned, unfilled.
GameObject* UIListLevel::OnGetItemByRowColumn(GridView& gridView, int itemIndex, int, int) {
  GameObject* cell = gridView.GetCell("UILevel");
  if (!cell) return nullptr;
  if (UILevel* level = cell->GetComponent<UILevel>()) level->FillData(itemIndex);
  else log::Error("[UIListLevel] the cell template UILevel has no UILevel");
  return cell;
}

}  // namespace mk
