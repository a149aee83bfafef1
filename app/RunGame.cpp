#include <chrono>
#include <cstdio>
#include <filesystem>

#include "Run.h"
#include "core/CoreTypes.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioTypes.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "engine/WallClock.h"
#include "engine/content/Prefab.h"
#include "platform/Services.h"

namespace mk::app {

int RunEngine(const Options& opt, bool headless, double step);

void RegisterAllTypes() {
  RegisterCoreTypes();
  RegisterAudioTypes();
}

int RunGame(const Options& opt) {
  if (!opt.dataDir.empty()) Paths::SetDataDir(opt.dataDir);
  std::error_code ec;
  std::filesystem::create_directories(Paths::DataDir(), ec);
  if (ec) {
    std::fprintf(stderr, "makeover: cannot create the data folder %s: %s\n", Paths::DataDir().c_str(),
                 ec.message().c_str());
    return 1;
  }
  log::OpenFile(Paths::Data("makeover.log"));
  Platform::SetOffline(opt.offline);
  RegisterAllTypes();

  const bool headless = opt.headless || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"));
  const double step = opt.stepMs / 1000.0;
  // Headless runs follow a simulated wall clock so timing rules repeat exactly.
  if (headless) WallClock::UseSimulated(std::chrono::system_clock::now());

  Audio::Init(headless);
  int code = RunEngine(opt, headless, step);
  Audio::Shutdown();
  return code;
}

int RunEngine(const Options& opt, bool headless, double step) {
  Engine engine;
  PrefabResult scene = Prefabs::LoadScene(opt.scene);
  if (!scene) log::Warn("[Game] starting with an empty scene");

  auto started = std::chrono::steady_clock::now();
  if (headless) {
    if (opt.frames) engine.RunFrames(*opt.frames, step);
    else engine.RunSeconds(opt.seconds.value_or(3.0), step);
  } else {
    // Windowed play arrives with the renderer; until then run like headless in real time.
    engine.RunSeconds(opt.seconds.value_or(3.0), step);
  }
  engine.SendApplicationQuit();
  Preferences::Get().Save();
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("makeover: ran %llu frames, %.3f simulated seconds in %.3f s (%s, step %.3f ms)\n",
              static_cast<unsigned long long>(engine.time().frameCount), engine.time().unscaledTime, wall,
              headless ? "headless" : "windowed", opt.stepMs);
  return 0;
}

}  // namespace mk::app
