/*
 * Loads the save when the component starts, merges its stages into the shared catalogue and writes
 * the catalogue's progress back on each save. The catalogue holds the live stage state, while
 * gameData carries the user record and has its stage list rebuilt at save time. Awake must have
 * settled the single instance before Start loads, and the bootstrap and the loaded callbacks run
 * only once gameData is set.
 */
#include "data/DataManager.h"

#include <chrono>
#include <cstdio>
#include <exception>

#include "data/AssetCodecs.h"
#include "data/FileExtend.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Time.h"
#include "engine/Trace.h"

namespace mk {

namespace {

using Clock = std::chrono::steady_clock;

std::string Millis(Clock::time_point since) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f",
                std::chrono::duration<double, std::milli>(Clock::now() - since).count());
  return buf;
}

}  // namespace

void DataManager::Describe(Fields<DataManager>& f) {
  f.Field("thumbnailAsset", &DataManager::thumbnailAsset)
      .Field("stagesAsset", &DataManager::stagesAsset)
      .Field("gameConfig", &DataManager::gameConfig);
}

std::vector<std::pair<int, std::function<void()>>>& DataManager::DataLoadedCallbacks() {
  // Built on first use, so a callback can be registered before any DataManager exists.
  static std::vector<std::pair<int, std::function<void()>>> callbacks;
  return callbacks;
}

std::function<void()>& DataManager::Bootstrap() {
  static std::function<void()> bootstrap;
  return bootstrap;
}

int DataManager::AddOnDataLoaded(std::function<void()> callback) {
  static int next = 0;
  // Handles count up from 1 and are not reused, so removing a stale handle matches nothing.
  DataLoadedCallbacks().push_back({++next, std::move(callback)});
  return next;
}

void DataManager::RemoveOnDataLoaded(int handle) {
  auto& cbs = DataLoadedCallbacks();
  std::erase_if(cbs, [handle](const auto& c) { return c.first == handle; });
}

void DataManager::SetRemoteConfigBootstrap(std::function<void()> bootstrap) { Bootstrap() = std::move(bootstrap); }

void DataManager::Awake() { LazySingleton<DataManager>::Awake(); }

void DataManager::Start() {
  // A second DataManager removed itself in Awake and must not load over the first.
  if (Instance() != this) return;
  Load();
}

void DataManager::OnApplicationQuit() {
  if (Instance() == this) Save();
}

void DataManager::OnApplicationPause(bool paused) {
  if (!paused || Instance() != this) return;
  Save();
  Preferences::Get().Save();
}

std::shared_ptr<StageData> DataManager::CurrentStage() const {
  return stagesAsset ? stagesAsset->Current() : nullptr;
}

void DataManager::SetCurrentStage(const std::shared_ptr<StageData>& stage) {
  if (stagesAsset) stagesAsset->SetCurrent(stage);
}

void DataManager::Load() {
  const auto started = Clock::now();
  // Only the user record moves from the stored graph into this new one. The stages go to the
  // catalogue, and typeMap keeps its default.
  auto fresh = std::make_unique<GameData>();
  LoadOutcome outcome = LoadOutcome::Missing;
  // Missing and Broken both leave saving enabled: there is no file to lose, or LoadData has
  // already tried to move it aside.
  std::unique_ptr<GameData> stored = FileExtend::LoadData("GameData", &outcome);
  // A save that could not even be read may hold the player's real progress.
  keepSaveFile_ = outcome == LoadOutcome::Unreadable;
  if (stored) {
    if (stored->stages && !stored->stages->empty()) {
      // Appending comes first, so stages past the catalogue's end are in the list before the loop
      // below applies the unlocked ones.
      if (!stagesAsset) log::Warn("[DataManager] no stage catalogue: saved stages are not restored");
      else if (int n = stagesAsset->AppendSavedPastEnd(*stored->stages))
        log::Info("[DataManager] " + std::to_string(n) + " stage(s) past the catalogue restored from the save");
      for (const auto& stage : *stored->stages)
        if (stagesAsset && stage && stage->isUnlocked) stagesAsset->LoadLevelFromData(*stage);
    }
    // A save without a user record leaves the new graph's own user in place.
    if (stored->user) fresh->user = stored->user;
    log::Info("LoadData in " + Millis(started) + "ms");
  }
  // Must precede the bootstrap and the callbacks: until gameData is set, User() returns null and
  // Save() does nothing.
  gameData = std::move(fresh);
  typeMap = gameData->typeMap;
  if (Bootstrap()) Bootstrap()();
  // A listener may add listeners; they wait for the next load.
  auto callbacks = DataLoadedCallbacks();
  for (auto& [handle, cb] : callbacks) cb();
  Time::SetTargetFrameRate(60);
}

void DataManager::Save() {
  if (!gameData) return;
  if (keepSaveFile_) {
    log::Warn("[SaveData] skipped: " + FileExtend::FileNameToPath("GameData.gd") +
              " could not be read at start and is kept as it is");
    return;
  }
  const auto started = Clock::now();
  // Load leaves this list unfilled, so it is built here from the catalogue at each save.
  gameData->stages = stagesAsset ? stagesAsset->StageSaveList() : std::vector<std::shared_ptr<StageData>>{};
  log::Info("ConvertData in " + Millis(started) + "ms");
  FileExtend::SaveData("GameData", *gameData);
  // Measured from the same start as the line above, so this figure includes the conversion time.
  log::Info("SaveData in " + Millis(started) + "ms");
  if (Trace::On()) Trace::Line("savefile").Str("file", "GameData.gd").Int("stages", static_cast<int64_t>(gameData->stages->size()));
}

void DataManager::ResetData() {
  try {
    // Throwing here skips Reset(), so without a catalogue the save file and the preferences stay
    // untouched.
    if (!stagesAsset) throw std::runtime_error("no stage catalogue");
    stagesAsset->ResetData();
    Reset();
    log::Info("Reset and Update data to BUILD!!!");
  } catch (const std::exception& ex) {
    log::Error("Please update and save DATA before build!!!");
    log::Error(ex.what());
  }
}

void DataManager::Reset() {
  // Only stored data goes: gameData stays in memory, so a later Save() in the same run can write
  // the file again.
  FileExtend::Delete(FileExtend::FileNameToPath("GameData.gd"));
  Preferences::Get().DeleteAll();
  Preferences::Get().Save();
  log::Info("Reset game data");
}

}  // namespace mk
