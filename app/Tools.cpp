#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "engine/Engine.h"
#include "engine/FileIo.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/audio/Resources.h"
#include "engine/Scene.h"
#include "engine/content/Prefab.h"
#include "data/AssetCodecs.h"
#include "data/StagesAsset.h"
#include "data/ThumbnailManager.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"
#include "localization/LocalizationCheck.h"
#include "localization/LocalizationTable.h"
#include "level/LevelMakeUp.h"
#include "level/LevelValidator.h"

#include "Run.h"

namespace mk::app {

namespace {

// Which checker a content file needs, from its place and name.
enum class FileKind { Tree, Skeleton, Stages, Thumbnails, GameConfig, Unknown };

FileKind KindOf(const std::string& rel) {
  std::string name = std::filesystem::path(rel).filename().string();
  if (name.ends_with(".prefab.json") || name.ends_with(".scene.json") || name.ends_with(".level.json") ||
      rel.starts_with("levels/"))
    return FileKind::Tree;
  if (rel.starts_with("skeletons/") && name.ends_with(".json")) return FileKind::Skeleton;
  if (name == "Stages.json") return FileKind::Stages;
  if (name == "Thumbnails.json") return FileKind::Thumbnails;
  if (name == "GameConfig.json") return FileKind::GameConfig;
  return FileKind::Unknown;
}

// The path of `file` under the content root holding it, if one does.
std::optional<std::string> UnderContent(const std::string& file) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path absolute = fs::weakly_canonical(fs::absolute(file, ec), ec);
  for (const std::string& root : Paths::ContentRoots()) {
    fs::path r = fs::relative(absolute, fs::weakly_canonical(root, ec), ec);
    if (!ec && !r.empty() && *r.begin() != "..") return r.generic_string();
  }
  return std::nullopt;
}

// What is wrong with a file, and what is only worth a note: a picture a
// catalogue names that is not there yet (the game shows a placeholder; level
// thumbnails and backgrounds come later than the catalogue listing them).
struct Findings {
  std::vector<std::string> problems, notes;
};

Findings Check(const std::string& rel, const std::string& text) {
  Findings found;
  std::vector<std::string>& errors = found.problems;
  switch (KindOf(rel)) {
    case FileKind::Tree: {
      PrefabResult r = Prefabs::FromText(text, rel);
      errors = r.errors;
      // What a run would survive (a missing picture) is a problem here all the same.
      errors.insert(errors.end(), r.warnings.begin(), r.warnings.end());
      // Level files, and any tree whose root is a level, must also be playable.
      std::string name = std::filesystem::path(rel).filename().string();
      const bool level = name.ends_with(".level.json") || rel.starts_with("levels/");
      if (r.root && (level || r.root->GetComponent<LevelMakeUp>())) {
        auto rules = LevelValidator::Check(*r.root, rel);
        errors.insert(errors.end(), rules.begin(), rules.end());
      }
      if (r.root) {
        // Every localized label: its key in a table, its text inside its box in every language.
        auto labels = LocalizationCheck::LabelProblems(*r.root, rel);
        errors.insert(errors.end(), labels.begin(), labels.end());
        r.root->scene().DestroyImmediate(r.root);
      }
      break;
    }
    case FileKind::Skeleton: {
      // Named by its content path its pictures are content paths, checked like every reference.
      SkeletonLoadResult r = SkeletonJson::Parse(text, rel);
      errors = r.errors;
      if (r.data) {
        auto pictures = SkeletonDataRef::PictureProblems(*r.data);
        errors.insert(errors.end(), pictures.begin(), pictures.end());
      }
      break;
    }
    case FileKind::Stages: StagesAsset::FromJsonText(text, rel, errors); break;
    case FileKind::Thumbnails:
      if (auto catalogue = ThumbnailManager::FromJsonText(text, rel, errors)) {
        for (const auto* list : {&catalogue->thumbnailsLevel, &catalogue->backgroundLevel, &catalogue->beforeLevel,
                                 &catalogue->thumbnailItem})
          for (const PictureRef& picture : *list)
            if (!FileExists(Paths::ResolveContent(picture.file).path))
              found.notes.push_back(rel + ": picture \"" + picture.file + "\" is not there (a placeholder shows)");
      }
      break;
    case FileKind::GameConfig: GameConfigFromJsonText(text, rel, errors); break;
    case FileKind::Unknown: errors.push_back(rel + ": not a content file validate knows"); break;
  }
  return found;
}

}  // namespace

int Validate(const std::vector<std::string>& files) {
  namespace fs = std::filesystem;
  std::vector<std::string> list = files;
  if (list.empty()) {
    // Every object tree, skeleton and catalogue under the content roots.
    for (const std::string& root : Paths::ContentRoots()) {
      std::error_code ec;
      for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
           it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
        std::string rel = fs::relative(it->path(), root, ec).generic_string();
        if (KindOf(rel) != FileKind::Unknown) list.push_back(rel);
      }
    }
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
  }
  RegisterAllTypes();
  Engine engine;
  RegisterAllActions();
  int problems = 0, notes = 0;
  // The tables: read for the label checks, and each checked for keys a language lacks.
  LocalizationTable::Read();
  if (files.empty()) {
    static constexpr std::string_view kCsv[] = {".csv"};
    for (const std::string& table : Resources::ListFiles(LocalizationTable::kFolder, kCsv, 1)) {
      std::error_code ec;
      auto text = ReadTextFile(fs::exists(table, ec) ? table : Paths::ResolveContent(table).path);
      const std::string rel = UnderContent(table).value_or(table);
      std::vector<std::string> found =
          text ? LocalizationCheck::TableProblems(*text, rel) : std::vector<std::string>{rel + ": " + text.error().What()};
      for (auto& e : found) std::printf("%s\n", e.c_str());
      problems += static_cast<int>(found.size());
      list.push_back(rel);
    }
  }
  for (const std::string& file : list) {
    if (file.ends_with(".csv")) continue;
    // Accept paths under the content roots as well as paths relative to the
    // working folder; a file outside content/ is checked under its own name.
    std::error_code ec;
    std::string rel = file, full = file;
    if (fs::exists(file, ec)) {
      rel = UnderContent(file).value_or(file);
    } else if (Paths::ContentFile under = Paths::ResolveContent(file); under) {
      full = under.path;
    }
    auto text = ReadTextFile(full);
    if (!text) {
      std::printf("%s: %s\n", file.c_str(), text.error().What().c_str());
      ++problems;
      continue;
    }
    Findings found = Check(rel, *text);
    for (auto& e : found.problems) std::printf("%s\n", e.c_str());
    for (auto& n : found.notes) std::printf("note: %s\n", n.c_str());
    problems += static_cast<int>(found.problems.size());
    notes += static_cast<int>(found.notes.size());
  }
  const std::string noted = notes ? ", " + std::to_string(notes) + " note(s)" : "";
  std::printf("validate: %zu file(s), %d problem(s)%s\n", list.size(), problems, noted.c_str());
  return problems == 0 ? 0 : 1;
}

}  // namespace mk::app
