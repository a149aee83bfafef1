#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <thread>
#include <utility>
#include <vector>
#include <algorithm>

#include "Run.h"
#include "autoplay/AutoPlayer.h"
#include "audio/AudioManagerTypes.h"
#include "audio/SoundManager.h"
#include "core/CoreTypes.h"
#include "data/DataTypes.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioTypes.h"
#include "engine/content/ContentLoader.h"
#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/input/Input.h"
#include "engine/physics2d/Physics2DTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/scratch/ScratchLayer.h"
#include "engine/book/PageCurlBook.h"
#include "engine/ui/UiBridge.h"
#include "engine/ui/UiTypes.h"
#include "showcase/ShowcaseComponents.h"
#include "showcase/ShowcaseUi.h"
#include "showcase/SoundCheck.h"
#include "showcase/PanelGallery.h"
#include "showcase/ToolPlayground.h"
#include "showcase/ArtBoard.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "engine/Trace.h"
#include "engine/WallClock.h"
#include "engine/content/Prefab.h"
#include "platform/Services.h"
#include "tools/ToolSounds.h"
#include "platform/Simulators.h"
#include "ads/AdComponentTypes.h"
#include "game/GameServices.h"
#include "services/FirebaseManager.h"
#include "services/ServiceTypes.h"
#include "services/InAppReviewClient.h"
#include "ads/AdsManager.h"
#include "ui/UIPopups.h"
#include "tools/ToolTypes.h"
#include "audio/SoundManager.h"
#include "ui/panels/PanelTypes.h"
#include "ui/ScreenTypes.h"
#include "localization/LocalizationSetup.h"
#include "localization/LocalizationTable.h"
#include "localization/LocalizationTypes.h"
#include "game/LevelManager.h"
#include "level/LevelTypes.h"
#include "engine/Scene.h"
#include "engine/GameObject.h"

namespace mk::app {

int RunEngine(const Options& opt, bool headless, double step);

// Five stars in the rate popup: no app-open advert on the way back, the
// store's review flow on the scene's review client (made when the scene has
// none), and the medium rectangle hidden.
void InstallRateHooks(Engine& engine) {
  UIPopupRate::Hooks hooks;
  hooks.setShowCheckAOA = [] { AdsManager::isShowCheckAOA = true; };
  hooks.startRequestReview = [&engine] {
    auto* client = engine.scene().FindObjectOfType<InAppReviewClient>(true);
    if (!client) client = engine.scene().CreateObject("InAppReviewClient")->AddComponent<InAppReviewClient>();
    client->StartRequestReview();
  };
  hooks.hideMREC = [] { AdsManager::HideMREC(); };
  UIPopupRate::SetHooks(std::move(hooks));
}

void RegisterAllTypes() {
  RegisterLevelContentTypes();
  RegisterAudioTypes();
  RegisterGameTypes();
  RegisterPanelTypes();
  RegisterLocalizationTypes();
  RegisterScreenTypes();
  RegisterAudioManagerTypes();
  RegisterServiceTypes();
  RegisterAdTypes();
  showcase::RegisterShowcaseTypes();
  showcase::RegisterShowcaseUiTypes();
  showcase::RegisterArtBoardTypes();
  showcase::RegisterSoundCheckTypes();
  showcase::RegisterPanelGalleryTypes();
}

void RegisterAllActions() { showcase::RegisterPlaygroundActions(); }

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
  // A run killed in the middle of a write left that write's temporary file.
  for (const std::string& name : RemoveStaleTemporaries(Paths::DataDir()))
    log::Info("[Game] removed " + name + ", left by an interrupted write");
  std::string roots;
  for (const std::string& root : Paths::ContentRoots()) roots += (roots.empty() ? "" : ", ") + root;
  if (roots.empty()) log::Warn("[Game] no content folder found next to the executable; set MAKEOVER_CONTENT_DIR");
  else log::Info("[Game] content from " + roots);
  Platform::SetOffline(opt.offline);
  if (opt.seedGiven) Simulators::SetSeed(opt.seed);
  RegisterAllTypes();
  // The data manager starts the remote configuration; the screens reach the adverts through the game's services.
  FirebaseManager::InstallBootstrap();
  GameServices::InstallAdsFacade();

  const bool headless = opt.headless || (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"));
  const double step = opt.stepMs / 1000.0;

  if (!opt.trace.empty() && !Trace::Open(opt.trace)) {
    std::fprintf(stderr, "makeover: cannot write the trace %s\n", opt.trace.c_str());
    return 1;
  }
  Audio::Init(headless);
  int code = RunEngine(opt, headless, step);
  Audio::Shutdown();
  Trace::Close();
  return code;
}

int RunEngine(const Options& opt, bool headless, double step) {
  const bool simulatedClock = headless;
  // Renderer and input outlive the engine: its shutdown still reaches them.
  RendererOptions ro;
  ro.headless = headless;
  ro.title = "Makeover";
  if (opt.width > 0 && opt.height > 0) {
    ro.width = opt.width;
    ro.height = opt.height;
  }
  auto renderer = std::make_unique<Renderer>(ro);
  if (!renderer->ok() && !headless) {
    log::Warn("[Game] no window could be opened; running headless");
    headless = true;
    ro.headless = true;
    renderer = std::make_unique<Renderer>(ro);
  }
  // Nothing in the game depends on drawing: a headless run draws only what is looked at.
  if (headless) renderer->SetRenderEvery(opt.renderEvery);
  renderer->SetOwnFiller(!opt.sdlFiller);
  Input input;
  Engine engine;
  // One --seed repeats the whole run: the game's own picks (a reminder's text, …) too.
  if (opt.seedGiven) Random::Seed(opt.seed);
  RegisterAllActions();
  // Headless runs follow a simulated wall clock so timing rules repeat exactly.
  if (simulatedClock) WallClock::UseSimulated(std::chrono::system_clock::now());
  renderer->Install(engine);
  input.Install(engine);
  // The tools' sounds go through the game's sound-effects manager.
  ToolSounds::Install([](ToolSounds::Kind kind, std::string_view name, bool loop) {
    if (kind == ToolSounds::Kind::Effect) SoundManager::Play(name);
    else SoundManager::PlayBattle(name, loop);
  });
  if (!opt.backgroundAt.empty()) {
    // After the input's poll, in the same phase a phone's event would arrive.
    // Leaves and returns alternate (checked with the command line).
    std::vector<std::pair<double, bool>> changes;
    for (size_t i = 0; i < opt.backgroundAt.size(); ++i) {
      changes.push_back({opt.backgroundAt[i], true});
      if (i < opt.foregroundAt.size()) changes.push_back({opt.foregroundAt[i], false});
    }
    engine.AddSystem(FramePhase::PlatformEvents, [&engine, changes, next = size_t{0}]() mutable {
      while (next < changes.size() && engine.time().unscaledTime + 1e-9 >= changes[next].first)
        engine.SendApplicationPause(changes[next++].second);
    });
  }
  if (!opt.backAt.empty()) {
    std::vector<double> presses = opt.backAt;
    std::sort(presses.begin(), presses.end());
    engine.AddSystem(FramePhase::PlatformEvents, [&engine, presses, next = size_t{0}]() mutable {
      while (next < presses.size() && engine.time().unscaledTime + 1e-9 >= presses[next]) {
        ++next;
        engine.SendBackKey();
      }
    });
  }
  if (simulatedClock) {
    // A load asked for in one frame completes in the next, however busy the
    // machine: a headless run with one seed then repeats frame for frame.
    engine.AddSystem(FramePhase::PlatformEvents, [] { ContentLoader::WaitIdle(); });
  }
  InstallUiBridge();
  // The player closes adverts in a window; headless they close by themselves.
  Simulators::SetInteractive(!headless);
  Simulators::Install(engine);
  InstallRateHooks(engine);
  if (!opt.lang.empty()) {
    if (std::string lang = LocalizationTable::SupportedName(opt.lang); !lang.empty())
      LocalizationSetup::UseLanguageForThisRun(lang);
    else log::Warn("[Game] --lang " + opt.lang + ": not one of the game's languages; the usual choice stands");
  }
  // The tools name their sounds; the scene's sound-effects manager plays them (none: silence).
  ToolSounds::Install([](ToolSounds::Kind kind, std::string_view name, bool loop) {
    if (kind == ToolSounds::Kind::Effect) SoundManager::Play(name);
    else SoundManager::PlayBattle(name, loop);
  });
  struct ToolSoundsOff {
    ~ToolSoundsOff() { ToolSounds::Install(nullptr); }
  } toolSoundsOff;

  PrefabResult scene = Prefabs::LoadScene(opt.scene);
  if (!scene) log::Warn("[Game] starting with an empty scene");
  if (opt.level) {
    // Straight into that level, past the home screen.
    if (LevelManager* levels = engine.scene().FindObjectOfType<LevelManager>(true)) {
      levels->startStageIndex = *opt.level;
      levels->startOnDataLoaded = true;
    }
    else log::Warn("[Game] --level: the scene " + opt.scene + " has no level manager");
  }

  AutoPlayer* bot = nullptr;
  if (opt.autoplay) {
    GameObject* o = engine.scene().CreateObject("AutoPlayer", nullptr, false);
    bot = o->AddComponent<AutoPlayer>();
    bot->firstStage = opt.level.value_or(-1);
    bot->lastStage = opt.lastLevel.value_or(bot->firstStage);
    bot->seed = opt.seed;
    bot->passes = opt.passes;
    o->SetActive(true);
  }

  auto started = std::chrono::steady_clock::now();
  if (headless) {
    // A fixed step is no stall: a long one is game time in full.
    engine.time().maximumDeltaTime = std::max(engine.time().maximumDeltaTime, static_cast<float>(step));
    if (opt.until) {
      const double limit = opt.seconds.value_or(3.0);
      while (engine.time().unscaledTime < limit && !engine.quitRequested()) {
        engine.Frame(step);
        if (opt.until(engine)) break;
      }
    } else if (opt.frames) {
      engine.RunFrames(*opt.frames, step);
    } else if (bot && !opt.seconds) {
      // The bot says when it is done; the cap only ends a run whose levels never load.
      const int levels = std::max(1, bot->lastStage - bot->firstStage + 1) * bot->passes;
      const double cap = (bot->levelTimeLimit + 30) * levels;
      while (!engine.quitRequested() && engine.time().unscaledTime < cap) engine.RunFrames(60, step);
    } else {
      engine.RunSeconds(opt.seconds.value_or(3.0), step);
    }
  } else {
    // Real time: each frame advances by the wall time since the last one; the
    // engine caps game time after a stall, real-time waits keep the full time.
    auto last = std::chrono::steady_clock::now();
    uint64_t frames = 0;
    while (!engine.quitRequested()) {
      auto now = std::chrono::steady_clock::now();
      double dt = std::chrono::duration<double>(now - last).count();
      last = now;
      engine.Frame(dt);
      ++frames;
      if (opt.seconds && engine.time().unscaledTime >= *opt.seconds) break;
      if (opt.frames && frames >= *opt.frames) break;
      if (!ro.vsync || dt < 0.004) std::this_thread::sleep_for(std::chrono::milliseconds(4));
    }
  }
  engine.SendApplicationQuit();
  Preferences::Get().Save();
  if (!opt.screenshot.empty() && !(opt.writeShot ? opt.writeShot(*renderer) : renderer->SaveScreenshot(opt.screenshot))) {
    std::fprintf(stderr, "makeover: cannot write the screenshot %s\n", opt.screenshot.c_str());
    return 1;
  }
  if (opt.quiet) return 0;
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  int code = 0;
  if (bot) {
    int won = 0;
    for (const auto& r : bot->results()) won += r.won ? 1 : 0;
    const int asked = bot->firstStage < 0 ? 1 : (bot->lastStage - bot->firstStage + 1) * bot->passes;
    std::printf("autoplay: %d of %d level(s) won\n", won, asked);
    if (won < asked) code = 1;
  }
  std::printf("makeover: ran %llu frames, %.3f simulated seconds in %.3f s (%s, step %.3f ms, drew %llu)%s%s\n",
              static_cast<unsigned long long>(engine.time().frameCount), engine.time().unscaledTime, wall,
              headless ? "headless" : "windowed", opt.stepMs,
              static_cast<unsigned long long>(renderer->framesRendered()), opt.screenshot.empty() ? "" : ", screenshot ",
              opt.screenshot.c_str());
  return code;
}

}  // namespace mk::app
