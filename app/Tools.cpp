#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/Engine.h"
#include "engine/FileIo.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/content/Prefab.h"
#include "data/AssetCodecs.h"
#include "data/StagesAsset.h"
#include "data/ThumbnailManager.h"
#include "engine/skeleton/SkeletonData.h"
#include "engine/skeleton/SkeletonJson.h"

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

std::vector<std::string> Check(const std::string& rel, const std::string& full, const std::string& text) {
  std::vector<std::string> errors;
  switch (KindOf(rel)) {
    case FileKind::Tree: {
      PrefabResult r = Prefabs::FromText(text, rel);
      errors = r.errors;
      if (r.root) r.root->scene().DestroyImmediate(r.root);
      break;
    }
    case FileKind::Skeleton: {
      SkeletonLoadResult r = SkeletonJson::Parse(text, full);
      errors = r.errors;
      if (r.data) {
        auto missing = r.data->MissingPictures([](const std::string& p) { return std::filesystem::is_regular_file(p); });
        errors.insert(errors.end(), missing.begin(), missing.end());
      }
      break;
    }
    case FileKind::Stages: StagesAsset::FromJsonText(text, rel, errors); break;
    case FileKind::Thumbnails: ThumbnailManager::FromJsonText(text, rel, errors); break;
    case FileKind::GameConfig: GameConfigFromJsonText(text, rel, errors); break;
    case FileKind::Unknown: errors.push_back(rel + ": not a content file validate knows"); break;
  }
  return errors;
}

}  // namespace

int Validate(const std::vector<std::string>& files) {
  namespace fs = std::filesystem;
  std::vector<std::string> list = files;
  if (list.empty()) {
    // Every object tree, skeleton and catalogue under content/.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(Paths::ContentDir(), ec); it != fs::recursive_directory_iterator(); ++it) {
      if (!it->is_regular_file() || it->path().extension() != ".json") continue;
      std::string rel = fs::relative(it->path(), Paths::ContentDir()).string();
      if (KindOf(rel) != FileKind::Unknown) list.push_back(rel);
    }
    std::sort(list.begin(), list.end());
  }
  RegisterAllTypes();
  Engine engine;
  RegisterAllActions();
  int problems = 0;
  for (const std::string& file : list) {
    // Accept paths under content/ as well as paths relative to the working folder.
    std::string rel = file;
    if (fs::exists(file) && !fs::exists(Paths::Content(file))) {
      std::error_code ec;
      auto r = fs::relative(fs::absolute(file), Paths::ContentDir(), ec);
      rel = (!ec && !r.empty() && r.string().rfind("..", 0) != 0) ? r.string() : file;
    }
    std::string full = fs::exists(Paths::Content(rel)) ? Paths::Content(rel) : file;
    auto text = ReadTextFile(full);
    if (!text) {
      std::printf("%s: %s\n", file.c_str(), text.error().What().c_str());
      ++problems;
      continue;
    }
    for (auto& e : Check(rel, full, *text)) {
      std::printf("%s\n", e.c_str());
      ++problems;
    }
  }
  std::printf("validate: %zu file(s), %d problem(s)\n", list.size(), problems);
  return problems == 0 ? 0 : 1;
}

}  // namespace mk::app
