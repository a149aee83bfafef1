/*
 * Looks up, selects, merges and refills the stages of one list. The entries are shared records, so
 * a change made through a returned stage shows in the catalogue too. Selection and look-up go by
 * index, while saved progress is matched by level number. When a save is loaded,
 * AppendSavedPastEnd has to run before LoadLevelFromData, which drops a stage whose level is not
 * in the list yet.
 */
#include "data/StagesAsset.h"

#include <algorithm>

#include "engine/Log.h"

namespace mk {

StagesAsset::StagesAsset(List data) { list = std::move(data); }

StagesAsset::List StagesAsset::StageSaveList() const {
  List out;
  for (const Entry& s : list)
    if (s->isUnlocked) out.push_back(s);
  return out;
}

StagesAsset::Entry StagesAsset::StageSelect(int index) {
  if (Entry found = GetCurrent(index)) SetCurrent(found);
  return Current();
}

// Runs through the whole list without stopping, so the last unlocked stage in list order wins,
// whatever its index.
StagesAsset::Entry StagesAsset::MaxStageUnlock() {
  Entry last;
  for (const Entry& s : list)
    if (s->isUnlocked) last = s;
  return last ? last : Current();
}

StagesAsset::Entry StagesAsset::StageStatus(int index) const {
  if (Entry found = GetCurrent(index)) return found;
  return list.empty() ? nullptr : list.front();
}

StagesAsset::Entry StagesAsset::FindStage(const std::string& name, int indexMin, int indexMax) const {
  for (const Entry& s : list)
    if (s->name == name && s->index >= indexMin && s->index <= indexMax) return s;
  return nullptr;
}

void StagesAsset::LoadLevelFromData(const StageData& stage) {
  Entry found;
  for (const Entry& s : list)
    if (s->level == stage.level) {
      found = s;
      break;
    }
  if (!found) return;
  // The saved flag is not consulted: a merged stage ends up unlocked even if its record says
  // otherwise.
  found->isUnlocked = true;
  found->isSelected = stage.isSelected;
  found->successCount = stage.successCount;
  found->background = stage.background;
  found->saveStep = stage.saveStep;
  // Selects by the catalogue's index, since the saved one may differ if the list was reordered.
  if (stage.isSelected) StageSelect(found->index);
}

int StagesAsset::AppendSavedPastEnd(const std::vector<std::shared_ptr<StageData>>& saved) {
  int lastLevel = 0;
  for (const Entry& s : list) lastLevel = std::max(lastLevel, s->level);
  std::vector<std::shared_ptr<StageData>> past;
  for (const auto& s : saved)
    if (s && s->isUnlocked && s->level > lastLevel) past.push_back(s);
  // The loop below accepts only the next number, so the levels must ascend. With a last level of
  // 10 and saved levels 12, 11, 11, 14, it appends 11 and 12, skips the second 11 and the 14, and
  // returns 2. The stable sort lets the first saved of two duplicates win.
  std::stable_sort(past.begin(), past.end(), [](const auto& a, const auto& b) { return a->level < b->level; });
  int appended = 0;
  for (const auto& s : past) {
    if (s->level != lastLevel + 1) continue;  // a duplicate or a gap: nothing to continue from
    if (!s->name || s->name->empty()) {
      log::Warn("[StagesAsset] saved stage of level " + std::to_string(s->level) + " has no name; not restored");
      break;
    }
    // Copies only what identifies the stage; unlocking and progress are left to LoadLevelFromData.
    auto stage = std::make_shared<StageData>();
    stage->name = s->name;
    stage->id = s->id ? s->id : s->name;
    stage->index = list.empty() ? 0 : list.back()->index + 1;
    stage->level = s->level;
    list.push_back(stage);
    lastLevel = s->level;
    ++appended;
  }
  return appended;
}

void StagesAsset::ResetData() {
  BaseAsset<StageData>::ResetData();
  for (size_t i = 0; i < list.size(); ++i) {
    StageData& s = *list[i];
    s.index = static_cast<int32_t>(i);
    s.level = static_cast<int32_t>(i) + 1;
    s.isUnlocked = (i == 0);
    s.successCount = 0;
    s.saveStep.reset();
  }
  log::Info("Reset Level ");
}

StagesAsset::Entry StagesAsset::Next() {
  Entry now = Current();
  // Without a current stage the search starts from -1, so index 0 qualifies too.
  const int from = now ? now->index : -1;
  for (const Entry& s : list)
    if (s->isUnlocked && s->index > from) {
      SetCurrent(s);
      break;
    }
  return Current();
}

void StagesAsset::AddLevel(int maxLevel) {
  // Numbering goes on from the list's size: 3 stages and a maxLevel of 5 add Level_4 and Level_5,
  // and a maxLevel of 3 or less adds nothing.
  for (int a = static_cast<int>(list.size()) + 1; a <= maxLevel; ++a) {
    auto s = std::make_shared<StageData>();
    s->name = "Level_" + std::to_string(a);
    s->id = s->name;
    s->level = a;
    list.push_back(std::move(s));
  }
}

void StagesAsset::UpdateData(int id, const std::string& level, const std::string& background) {
  Entry found = GetCurrent(id);
  if (!found) {
    log::Info("Update Failed Level " + std::to_string(id));
    return;
  }
  found->name = level;
  found->id = level;
  found->background = background;
  // Finished steps are positions in the old level's step list and mean nothing for another level.
  found->saveStep.reset();
}

}  // namespace mk
