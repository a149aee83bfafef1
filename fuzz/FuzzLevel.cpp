// Level files are authored by hand: any bytes must end in a level that is
// checked by the level rules and then set up and run for a second without a
// crash or a hang, or in error lines.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/content/Prefab.h"
#include "level/LevelValidator.h"
#include "level/LevelTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = [] {
    mk::log::SetConsoleLevel(mk::log::Level::Error);
    mk::RegisterLevelContentTypes();
    // The seeds include the level tests' levels, whose character lives in their own content root.
    std::vector<std::string> roots = {"tests/level/content"};
    for (const std::string& root : mk::Paths::ContentRoots()) roots.push_back(root);
    mk::Paths::SetContentRoots(roots);
    return true;
  }();
  (void)registered;
  mk::Engine engine;
  mk::PrefabResult r = mk::Prefabs::FromText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.level.json");
  if (!r.root) return 0;
  (void)mk::LevelValidator::Check(*r.root, "fuzz.level.json", [](const std::string&) { return true; });
  mk::Prefabs::Instantiate(*r.root);
  engine.RunFrames(60);
  return 0;
}
