#pragma once
// The game's file operations on its persistent data folder: where a file
// lives, writing and reading the save graph, deleting a file. Every
// operation logs what it did; failures are logged, never thrown.
//
// Three rules protect the player's only copy of their progress: a save never
// writes over the old file in place (a crash mid-write would leave a broken
// file) but replaces it atomically; a save file that was read but does not
// decode is moved aside as "<name>.gd.bad" before the game goes on with fresh
// data, so the next save cannot destroy it; and a save file that is there but
// cannot be opened or read (no descriptors left, no permission) may well be
// intact, so it stays where it is and the caller must not save over it.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/content/Fields.h"

namespace mk {

struct GameData;

// How a load went.
enum class LoadOutcome : uint8_t {
  Loaded,
  Missing,     // no file: a first start
  Unreadable,  // there, but it could not be opened or read; left in place
  Broken,      // read, but it did not decode; moved aside
};

class FileExtend : public Component {
 public:
  // The data folder joined with `name` ("GameData.gd").
  static std::string FileNameToPath(const std::string& name);
  // Encodes `obj` and replaces "<fileName>.gd" atomically.
  static void SaveData(const std::string& fileName, const GameData& obj);
  // The graph of "<fileName>.gd", or null when the file is missing, cannot be
  // read or does not decode (then it is moved aside first). `outcome` says which.
  static std::unique_ptr<GameData> LoadData(const std::string& fileName, LoadOutcome* outcome = nullptr);
  // Deletes the file at `path` if there is one.
  static void Delete(const std::string& path);

  // The component in the scene, if any; the operations do not need it.
  static FileExtend* Instance() { return instance_.Get(); }

  static void Describe(Fields<FileExtend>& f);

 protected:
  void Awake() override;

 private:
  static inline Ref<FileExtend> instance_;
};

}  // namespace mk
