// Prefab, scene and level files are authored by hand: any bytes must end in
// an object or error lines, never a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "audio/AudioManagerTypes.h"
#include "core/CoreTypes.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Paths.h"
#include "engine/content/Prefab.h"
#include "tools/ToolTypes.h"
#include "ui/panels/PanelTypes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static mk::Engine* engine = [] {
    mk::log::SetConsoleLevel(mk::log::Level::Error);
    mk::RegisterCoreTypes();
    mk::RegisterRenderTypes();
    mk::RegisterPhysics2DTypes();
    mk::RegisterUiTypes();
    mk::RegisterPanelTypes();
    mk::RegisterAudioManagerTypes();
    mk::RegisterToolTypes();
    // Switches read their saved state when made: never the player's own.
    mk::Paths::SetDataDir("/nonexistent/makeover-fuzz");
    return new mk::Engine();
  }();
  mk::PrefabResult r = mk::Prefabs::FromText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  if (r.root) {
    mk::GameObject* copy = mk::Prefabs::Instantiate(*r.root);
    engine->scene().DestroyImmediate(copy);
    r.root->scene().DestroyImmediate(r.root);
  }
  return 0;
}
