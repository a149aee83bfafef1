#pragma once
// The authored list of the game's levels, in play order: one StageData per
// level naming the content address of its level asset. Adds to the
// unlockable catalogue what the game needs on stages (look-ups, the merge of
// saved progress at load, the list to save, selection) and the authoring
// operations that fill or reset the list.
#include <memory>
#include <string>
#include <vector>

#include "data/BaseAsset.h"

namespace mk {

class StagesAsset : public BaseAsset<StageData> {
 public:
  std::string associatedSheetId;    // the spreadsheet the authors import stage rows from
  std::string associatedWorksheet;  // and its worksheet

  // What the catalogue file holds, in its order.
  template <class V>
  static void Members(V& v) {
    v.template Base<BaseAsset<StageData>>();
    v.Member("associatedSheetId", &StagesAsset::associatedSheetId);
    v.Member("associatedWorksheet", &StagesAsset::associatedWorksheet);
    v.Member("list", &StagesAsset::list);
  }

  StagesAsset() = default;
  // Takes `data` as its list.
  explicit StagesAsset(List data);

  // The unlocked stages in list order: the catalogue's own records.
  List StageSaveList() const;
  // Makes the first stage with this index current; returns the current stage
  // (unchanged when none matches).
  Entry StageSelect(int index);
  // The last unlocked stage, or the current stage when none is unlocked.
  Entry MaxStageUnlock();
  // The first stage with this index, else the first stage (null only when empty).
  Entry StageStatus(int index) const;
  // The first stage with this name and an index in [indexMin, indexMax].
  Entry FindStage(const std::string& name, int indexMin, int indexMax) const;
  // Merges one saved stage into the stage with the same level number; its
  // name, id, index and level stay the catalogue's. Dropped when no stage has
  // that level.
  void LoadLevelFromData(const StageData& stage);
  // Levels the game appended past the last authored stage in an earlier run
  // (the unlimited levels) exist only in the save: before merging, the saved
  // unlocked stages that continue the numbering past the last stage are
  // appended again under their saved name and id. A saved stage leaving a
  // gap in the numbering is not appended. Returns how many were appended.
  int AppendSavedPastEnd(const std::vector<std::shared_ptr<StageData>>& saved);
  // Back to the authored state: only the first stage unlocked, numbering
  // restored, no progress.
  void ResetData() override;

  // Authoring: the next unlocked stage after the current one becomes current.
  Entry Next();
  // Authoring: appends "Level_<n>" stages up to `maxLevel` (index left at 0
  // until the list is renumbered).
  void AddLevel(int maxLevel);
  // Authoring: applies one imported spreadsheet row to the stage with index `id`.
  void UpdateData(int id, const std::string& level, const std::string& background);

  // The catalogue file: the price fields, the sheet identifiers and a `list`
  // of stage objects with every StageData member under its save-file name.
  // Absent members take their defaults; unknown members and wrong types are
  // errors. Null and `errors` filled on a bad file.
  static std::shared_ptr<StagesAsset> FromJsonText(const std::string& text, const std::string& file,
                                                   std::vector<std::string>& errors);
  // The same format, pretty-printed, every member written.
  std::string ToJsonText() const;
};

}  // namespace mk
