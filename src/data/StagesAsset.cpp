#include "data/StagesAsset.h"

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
  found->isUnlocked = true;
  found->isSelected = stage.isSelected;
  found->successCount = stage.successCount;
  found->background = stage.background;
  found->saveStep = stage.saveStep;
  if (stage.isSelected) StageSelect(found->index);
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
  const int from = now ? now->index : -1;
  for (const Entry& s : list)
    if (s->isUnlocked && s->index > from) {
      SetCurrent(s);
      break;
    }
  return Current();
}

void StagesAsset::AddLevel(int maxLevel) {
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
  found->saveStep.reset();
}

}  // namespace mk
