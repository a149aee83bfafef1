// The heaviest ERASE step a level has: 8 target areas, each a 1024 x 1024
// mask, all under the tool, rubbed every frame as the tool circles over them.
// Reports the level's per-frame logic (its evaluation of the step: 8 rubs and
// 8 readings) and the whole headless frame (also drawn by the software
// renderer, in the second run), as p50/p99 in milliseconds and as
// shares of the 16.7 ms frame budget, and the logic against its baseline
// measured in the same run: the same 8 rubs made directly on the layers.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/content/Prefab.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scratch/ScratchLayer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "level/LevelMakeUp.h"
#include "level/LevelTypes.h"
#include "tools/DragDrop.h"
#include "tools/MakeupStepInfo.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kAreas = 8;
constexpr int kFrames = 600;
constexpr double kBudgetMs = 1000.0 / 60.0;

// A 2 x 2 unit surface (a 16 px picture scaled up) whose mask is 1024 px square.
std::string LevelText() {
  std::string areas, refs;
  for (int i = 0; i < kAreas; ++i) {
    const std::string name = "A" + std::to_string(i);
    areas += std::string(i ? "," : "") + R"({"name": ")" + name + R"(", "components": [{"type": "MakeupStepInfo", "ratio": 1}],
      "children": [{"name": "Point"}, {"name": "Layer", "transform": {"scale": 12.5}, "components": [{"type": "ScratchLayer",
        "sprite": "sprites/level/black.svg", "maskPixelsPerUnit": 6400, "brushRadius": 0.3}]}]})";
    refs += std::string(i ? "," : "") + "\"Areas/" + name + "\"";
  }
  return R"({"name": "Bench", "components": [{"type": "LevelMakeUp", "stepDatas": [
      {"makeupStep": "MAKEUP_REMOVAL", "makeupStepType": "ERASE", "tool": "Tool", "origin": "Tool/Origin", "stepInfo": [)" +
         refs + R"(]}]}],
    "children": [{"name": "Areas", "children": [)" + areas + R"(]},
      {"name": "Tool", "transform": {"position": [3, 3]}, "components": [{"type": "DragDrop"}],
       "children": [{"name": "Tip"}, {"name": "Origin"}]}]})";
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

double Ms(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double, std::milli>(b - a).count(); }

// Where the tool's working point is in frame `f`: circling the surfaces'
// middle, half a brush radius per frame, so every rub changes pixels.
glm::vec3 PathAt(int f) {
  const float angle = 0.5f * 0.3f / 0.6f * static_cast<float>(f);
  return {0.6f * std::cos(angle), 0.6f * std::sin(angle), 0};
}

void BM_EraseStepFrames(benchmark::State& state) {
  mk::log::SetConsoleLevel(mk::log::Level::Error);
  mk::RegisterLevelContentTypes();
  for (auto _ : state) {
    // Headless frames are drawn only when someone looks (a screenshot); with
    // range(0) set every frame is drawn by the software renderer, as a
    // headless run with pictures would be.
    mk::RendererOptions options;
    options.headless = true;
    mk::Renderer renderer(options);
    mk::Engine engine;
    if (state.range(0)) renderer.Install(engine);
    mk::GameObject* camera = engine.scene().CreateObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->transform().SetLocalPosition({0, 0, -10});
    camera->AddComponent<mk::Camera>()->orthographicSize = 4.8f;
    mk::PrefabResult r = mk::Prefabs::FromText(LevelText(), "Bench.level.json");
    if (!r.root) {
      state.SkipWithError(r.errors.empty() ? "level not built" : r.errors.front().c_str());
      return;
    }
    mk::GameObject* root = mk::Prefabs::Instantiate(*r.root);
    auto* level = root->GetComponent<mk::LevelMakeUp>();
    mk::MakeupStepData& step = level->stepDatas[0];
    std::vector<mk::ScratchLayer*> layers;
    for (auto& area : step.stepInfo) layers.push_back(area->sc.Get());
    for (int i = 0; i < 300 && !(level->gameState == mk::GameState::IDLE && !level->changeState); ++i)
      engine.Frame(1.0 / 60.0);
    if (level->gameState != mk::GameState::IDLE) {
      state.SkipWithError("the step did not reach IDLE");
      return;
    }
    // From here the benchmark calls the evaluation itself, to time it apart from the rest of the frame.
    level->SetEnabled(false);
    mk::Transform& tool = step.tool->transform();
    const glm::vec3 offset = tool.position() - step.origin->transform().position();

    std::vector<double> logic, whole, direct;
    for (int f = 0; f < kFrames; ++f) {
      // Each lap the layers turn round, so the circle keeps changing pixels.
      if (f % 25 == 0)
        for (auto* l : layers) l->SetMode((f / 25) % 2 ? mk::ScratchMode::Restore : mk::ScratchMode::Erase);
      tool.SetPosition(PathAt(f) + offset);
      const auto t0 = Clock::now();
      level->HandleState();
      const auto t1 = Clock::now();
      engine.Frame(1.0 / 60.0);
      const auto t2 = Clock::now();
      logic.push_back(Ms(t0, t1));
      whole.push_back(Ms(t0, t2));
    }
    // The baseline: the same path, the same 8 rubs, straight on the layers.
    for (int f = kFrames; f < 2 * kFrames; ++f) {
      if (f % 25 == 0)
        for (auto* l : layers) l->SetMode((f / 25) % 2 ? mk::ScratchMode::Restore : mk::ScratchMode::Erase);
      const glm::vec3 p = PathAt(f);
      const auto t0 = Clock::now();
      for (auto* l : layers) benchmark::DoNotOptimize(l->Rub(p) && l->erasedFraction() >= 0);
      direct.push_back(Ms(t0, Clock::now()));
      engine.Frame(1.0 / 60.0);
    }
    const double logicP50 = Percentile(logic, 0.5), logicP99 = Percentile(logic, 0.99);
    const double frameP50 = Percentile(whole, 0.5), frameP99 = Percentile(whole, 0.99);
    const double directP50 = Percentile(direct, 0.5);
    state.counters["logic_p50_ms"] = logicP50;
    state.counters["logic_p99_ms"] = logicP99;
    state.counters["frame_p50_ms"] = frameP50;
    state.counters["frame_p99_ms"] = frameP99;
    state.counters["logic_p99_of_budget"] = logicP99 / kBudgetMs;
    state.counters["frame_p99_of_budget"] = frameP99 / kBudgetMs;
    state.counters["logic_over_direct_rubs"] = logicP50 / directP50;
    r.root->scene().DestroyImmediate(r.root);
  }
}
BENCHMARK(BM_EraseStepFrames)->ArgName("drawn")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
