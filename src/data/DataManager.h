#pragma once
// The single owner of the game's data at run time: the stage catalogue, the
// picture catalogue, the tunable settings and the save graph. When it first
// runs it loads the save file, merges the saved stages into the catalogue,
// starts the remote-configuration bootstrap and tells the game the data is
// ready. It saves when told to (a finished step, a won level), when the
// app goes to the background and when it quits. Reached through its single instance.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "core/LazySingleton.h"
#include "data/SaveRecords.h"
#include "data/StagesAsset.h"
#include "data/ThumbnailManager.h"
#include "engine/content/Fields.h"

namespace mk {

class DataManager : public LazySingleton<DataManager> {
 public:
  // Authored with the scene (content files named by the scene); the data
  // manager creates none of them. Shared with copies of the component.
  std::shared_ptr<ThumbnailManager> thumbnailAsset;
  std::shared_ptr<StagesAsset> stagesAsset;
  std::shared_ptr<GameConfig> gameConfig;  // changed at run time by the remote configuration
  int32_t typeMap = 0;                     // copied from the new GameData at load (always -1)
  bool isSetupRemoteConfig = false;        // set by the remote-configuration bootstrap
  std::unique_ptr<GameData> gameData;      // null before the first load
  // Indices of stages whose level-list entries must be redrawn: filled on a
  // win, read and emptied by the level list.
  std::vector<int32_t> needUpdateLevel;

  // The user record of the loaded graph; null before the first load.
  UserData* User() const { return gameData ? gameData->user.get() : nullptr; }
  bool IsSetupRemoteConfig() const { return isSetupRemoteConfig; }
  void SetIsSetupRemoteConfig(bool v) { isSetupRemoteConfig = v; }

  // The catalogue's current stage (see BaseAsset::Current); null without a catalogue.
  std::shared_ptr<StageData> CurrentStage() const;
  // Makes `stage` the catalogue's current stage.
  void SetCurrentStage(const std::shared_ptr<StageData>& stage);

  // Writes the unlocked stages and the user record to GameData.gd. Does
  // nothing before the first load, nor (one line each time) in a run whose
  // save file was there at load but could not be read.
  void Save();
  // Maintenance for the content authors: the catalogue back to its authored
  // state and the save data deleted.
  void ResetData();
  // Deletes the save file and every persistent preference.
  static void Reset();

  // Called once the data is loaded, in the order added. Components add
  // theirs when they are created; capture Refs, not `this`, since the list
  // outlives scenes. The handle lets tests remove theirs.
  static int AddOnDataLoaded(std::function<void()> callback);
  static void RemoveOnDataLoaded(int handle);
  // The remote-configuration bootstrap, started at load with no completion
  // callback. Installed at start-up by the module that owns it; empty until then.
  static void SetRemoteConfigBootstrap(std::function<void()> bootstrap);

  static void Describe(Fields<DataManager>& f);

  // Quitting saves, and so does going to the background: a phone may kill
  // a backgrounded app without another word. The preferences go with it.
  void OnApplicationQuit() override;
  void OnApplicationPause(bool paused) override;

 protected:
  void Awake() override;
  // Loads: the data manager's first run.
  void Start() override;

 private:
  // Runs once, when the component first runs.
  void Load();

  static std::vector<std::pair<int, std::function<void()>>>& DataLoadedCallbacks();
  static std::function<void()>& Bootstrap();

  bool keepSaveFile_ = false;
};

}  // namespace mk
