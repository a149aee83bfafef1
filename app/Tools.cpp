#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/content/Prefab.h"
#include "data/SaveTool.h"
#include "data/StagesTool.h"

#include "Run.h"

namespace mk::app {

int SaveDump(const std::string& file) { return RunSaveDump(file); }
int SaveWrite(const std::string& json, const std::string& gd) { return RunSaveWrite(json, gd); }
int StagesTool(const std::string& file, const std::string& op, const std::vector<std::string>& args) {
  return RunStagesTool(file, op, args);
}
int Validate(const std::vector<std::string>& files) {
  namespace fs = std::filesystem;
  std::vector<std::string> list = files;
  if (list.empty()) {
    // Every prefab, scene and level file under content/.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(Paths::ContentDir(), ec); it != fs::recursive_directory_iterator(); ++it) {
      std::string name = it->path().filename().string();
      if (it->is_regular_file() && (name.ends_with(".prefab.json") || name.ends_with(".scene.json") ||
                                    name.ends_with(".level.json")))
        list.push_back(fs::relative(it->path(), Paths::ContentDir()).string());
    }
    std::sort(list.begin(), list.end());
  }
  RegisterAllTypes();
  Engine engine;
  int problems = 0;
  for (const std::string& file : list) {
    // Accept paths under content/ as well as paths relative to the working folder.
    std::string rel = file;
    if (fs::exists(file) && !fs::exists(Paths::Content(file))) {
      std::error_code ec;
      auto r = fs::relative(fs::absolute(file), Paths::ContentDir(), ec);
      rel = (!ec && !r.empty() && r.string().rfind("..", 0) != 0) ? r.string() : file;
    }
    std::ifstream in(fs::exists(Paths::Content(rel)) ? Paths::Content(rel) : file, std::ios::binary);
    if (!in) {
      std::printf("%s: cannot open\n", file.c_str());
      ++problems;
      continue;
    }
    std::ostringstream text;
    text << in.rdbuf();
    PrefabResult r = Prefabs::FromText(text.str(), rel);
    for (auto& e : r.errors) std::printf("%s\n", e.c_str());
    problems += static_cast<int>(r.errors.size());
    if (r.root) r.root->scene().DestroyImmediate(r.root);
  }
  std::printf("validate: %zu file(s), %d problem(s)\n", list.size(), problems);
  return problems == 0 ? 0 : 1;
}

}  // namespace mk::app
