/*
 * Encodes the save graph into a file and decodes it back, reporting results through the log and,
 * on loading, a LoadOutcome. The caller relies on that outcome to decide whether saving is
 * allowed: an unreadable file stays in place and must not be overwritten, while an undecodable one
 * is moved aside. The file operations are static and do not use the component, which only records
 * itself as the instance.
 */
#include "data/FileExtend.h"

#include <exception>
#include <filesystem>

#include "data/SaveRecords.h"
#include "data/SaveFile.h"
#include "engine/AtomicFile.h"
#include "engine/FileIo.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/WallClock.h"
#include "engine/content/Describe.h"

namespace mk {

namespace {

// An unreadable save file is kept aside so that the game can start fresh
// without the next save destroying what may still be the player's progress.
void KeepAside(const std::string& path) {
  std::string error;
  // An empty name means the move failed and error holds the reason; LoadData reports Broken either
  // way.
  const std::string kept = MoveAside(path, error);
  if (kept.empty())
    log::Error("[LoadData] " + error);
  else
    log::Warn("[LoadData] unreadable file kept as " + kept);
}

}  // namespace

void FileExtend::Describe(Fields<FileExtend>&) {}

void FileExtend::Awake() { instance_ = Ref<FileExtend>(this); }

std::string FileExtend::FileNameToPath(const std::string& name) { return Paths::Data(name); }

void FileExtend::SaveData(const std::string& fileName, const GameData& obj) {
  const std::string path = FileNameToPath(fileName + ".gd");
  try {
    // Checked before the write, since afterwards the file exists in both cases. It only selects
    // the log wording.
    const bool existed = FileExists(path);
    // Encoding finishes in memory first, so an exception here leaves the old file untouched.
    std::vector<uint8_t> bytes = nrbf::WriteGameData(obj, nrbf::NrbfWriteOptions{});
    if (auto err = WriteFileAtomic(path, bytes)) {
      log::Error("[SaveData] Exception: " + fileName + " " + *err);
      return;
    }
    if (existed)
      log::Info("[SaveData] Done: " + fileName + " " + WallClock::LocalNow().ToString() + "\n" + path);
    else
      log::Info("[SaveData] Done: " + fileName + "\n" + path);
  } catch (const std::exception& ex) {
    log::Error("[SaveData] Exception: " + fileName + " " + ex.what());
  }
}

std::unique_ptr<GameData> FileExtend::LoadData(const std::string& fileName, LoadOutcome* outcome) {
  LoadOutcome ignored;
  // Gives the code below a valid target even when the caller passes no outcome pointer.
  LoadOutcome& how = outcome ? *outcome : ignored;
  const std::string path = FileNameToPath(fileName + ".gd");
  auto bytes = ReadFile(path);
  if (!bytes) {
    if (bytes.error().problem == FileProblem::Missing) {
      how = LoadOutcome::Missing;
      log::Warn("[LoadData] Error " + fileName + " NOT found");
    } else {
      // Nothing was read, so nothing says the file is damaged: it stays.
      how = LoadOutcome::Unreadable;
      log::Error("[LoadData]: Exception: " + fileName + " " + bytes.error().Message());
      log::Warn("[LoadData] " + path + " is left as it is; this run will not save over it");
    }
    return nullptr;
  }
  std::string failure;
  try {
    // Decoding can fail through the returned error or through an exception; both leave their
    // message in failure and fall through to the Broken path.
    auto result = nrbf::ReadGameData(*bytes);
    if (result) {
      how = LoadOutcome::Loaded;
      log::Info("[LoadData] Done: " + fileName);
      return std::make_unique<GameData>(std::move(result).value());
    }
    failure = result.error().message;
  } catch (const std::exception& ex) {
    failure = ex.what();
  }
  how = LoadOutcome::Broken;
  log::Error("[LoadData]: Exception: " + fileName + " " + failure);
  KeepAside(path);
  return nullptr;
}

void FileExtend::Delete(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  // remove returns false with no error when the file vanished after the check above, and that case
  // is not logged.
  if (!std::filesystem::remove(path, ec) && ec) log::Error("[WWWWHeper] + Delete: " + ec.message());
}

}  // namespace mk
