#pragma once
// Save graphs for the file-store and data-manager tests.
#include <memory>
#include <string>

#include "data/SaveRecords.h"

namespace mk::test {

inline std::shared_ptr<StageData> SavedStage(int level, bool unlocked = true, bool selected = false) {
  auto s = std::make_shared<StageData>();
  s->name = "Level_" + std::to_string(level);
  s->id = s->name;
  s->index = level - 1;
  s->level = level;
  s->isUnlocked = unlocked;
  s->isSelected = selected;
  return s;
}

// Graph number `k`: its first stage counts k, and its size goes up and down
// with k so that a shorter file follows a longer one now and then.
inline GameData NumberedGraph(int k) {
  GameData g;
  g.stages->clear();
  const int stages = 1 + k % 7;
  for (int i = 0; i < stages; ++i) {
    auto s = SavedStage(i + 1);
    s->description = std::string(static_cast<size_t>((k * 37 + i * 11) % 200), 'x');
    if (i % 2 == 0) s->saveStep = std::vector<StageStepData>(static_cast<size_t>(k % 5), {i, MakeupStep::POWDER});
    g.stages->push_back(s);
  }
  (*g.stages)[0]->count = k;
  return g;
}

inline bool SameGraph(const GameData& a, const GameData& b) {
  if (static_cast<bool>(a.user) != static_cast<bool>(b.user)) return false;
  if (a.typeMap != b.typeMap || a.isSetupRemoteConfig != b.isSetupRemoteConfig) return false;
  if (a.stages.has_value() != b.stages.has_value()) return false;
  if (!a.stages) return true;
  if (a.stages->size() != b.stages->size()) return false;
  for (size_t i = 0; i < a.stages->size(); ++i) {
    const auto& x = (*a.stages)[i];
    const auto& y = (*b.stages)[i];
    if (static_cast<bool>(x) != static_cast<bool>(y)) return false;
    if (x && !(*x == *y)) return false;
  }
  return true;
}

}  // namespace mk::test
