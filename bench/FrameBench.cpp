// Whole headless frames at 540 x 960 in software, drawn every frame, for the
// showcase (its scripted play) and the heaviest level: the time of each
// frame's drawing with our own triangle filler against SDL's filler for every
// triangle (the baseline) in the same run. Counters are the 50th and 99th
// percentile in milliseconds of each, and "p99_speedup", SDL's p99 over ours;
// "cpu_" counters are the same frames in the drawing thread's processor
// time, which a busy machine does not stretch.
// The heaviest level is the one whose processor-time p99 is highest in a
// short first pass.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Run.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/render/Renderer.h"

namespace {

struct Percentiles {
  double p50 = 0, p99 = 0;
};

struct Frames {
  std::vector<double> wall, cpu;
};

Percentiles Of(std::vector<double> ms) {
  if (ms.empty()) return {};
  std::sort(ms.begin(), ms.end());
  auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * static_cast<double>(ms.size())))]; };
  return {at(0.50), at(0.99)};
}

std::string TempData() {
  static int n = 0;
  auto dir = std::filesystem::temp_directory_path() / ("makeover-bench-frame-" + std::to_string(n++));
  std::filesystem::remove_all(dir);
  return dir.string();
}

// Drawing times of the frames after the first `skip` simulated seconds (loading, the splash).
Frames Run(const std::string& scene, std::optional<int> level, bool sdlFiller, double seconds, double skip) {
  mk::app::Options o;
  o.headless = true;
  o.quiet = true;
  o.offline = true;
  o.scene = scene;
  o.level = level;
  o.seconds = seconds;
  o.renderEvery = 1;
  o.sdlFiller = sdlFiller;
  o.dataDir = TempData();
  Frames ms;
  uint64_t seen = 0;
  o.until = [&](mk::Engine& engine) {
    const mk::Renderer* r = mk::Renderer::Of(engine);
    if (r && r->framesRendered() != seen) {
      seen = r->framesRendered();
      if (engine.time().unscaledTime >= skip) {
        ms.wall.push_back(r->lastFrameStats().drawMs);
        ms.cpu.push_back(r->lastFrameStats().drawCpuMs);
      }
    }
    return false;
  };
  mk::app::RunGame(o);
  std::filesystem::remove_all(o.dataDir);
  return ms;
}

void Report(benchmark::State& state, const std::string& scene, std::optional<int> level, double seconds, double skip) {
  Percentiles sdl, ours, sdlCpu, oursCpu;
  for (auto _ : state) {
    const Frames s = Run(scene, level, true, seconds, skip);
    const Frames o = Run(scene, level, false, seconds, skip);
    sdl = Of(s.wall), ours = Of(o.wall), sdlCpu = Of(s.cpu), oursCpu = Of(o.cpu);
  }
  state.counters["cpu_p99_ms"] = oursCpu.p99;
  state.counters["sdl_cpu_p99_ms"] = sdlCpu.p99;
  state.counters["sdl_p50_ms"] = sdl.p50;
  state.counters["sdl_p99_ms"] = sdl.p99;
  state.counters["p50_ms"] = ours.p50;
  state.counters["p99_ms"] = ours.p99;
  state.counters["p99_speedup"] = ours.p99 > 0 ? sdl.p99 / ours.p99 : 0;
  if (level) state.counters["level"] = *level;
}

void BM_ShowcaseFrame(benchmark::State& state) { Report(state, "scenes/Showcase.scene.json", std::nullopt, 8.0, 0.0); }

void BM_HeaviestLevelFrame(benchmark::State& state) {
  static int heaviest = -1;
  if (heaviest < 0) {
    double worst = -1;
    // Stage k plays content/levels/Level_<k + 1>; every one there is.
    for (int level = 0; std::filesystem::exists(mk::Paths::Content("levels/Level_" + std::to_string(level + 1) + ".level.json"));
         ++level) {
      const Percentiles p = Of(Run("scenes/Game.scene.json", level, false, 3.0, 2.0).cpu);
      if (p.p99 > worst) worst = p.p99, heaviest = level;
    }
  }
  Report(state, "scenes/Game.scene.json", heaviest, 10.0, 2.0);
}

}  // namespace

BENCHMARK(BM_ShowcaseFrame)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeaviestLevelFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  mk::log::SetConsoleLevel(mk::log::Level::Error);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
