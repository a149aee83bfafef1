// Cost per object of a tree's life (build, deactivate, activate, destroy and
// free) for one deep chain against one flat row of the same size, in the same
// run. The counter "deep_over_flat" should stay near 1 at every size: a deep
// tree must cost what a shallow one does, object for object.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace {

using Clock = std::chrono::steady_clock;

double LifeNanoseconds(int64_t objects, bool deep) {
  mk::Engine engine;
  mk::Scene& scene = engine.scene();
  const auto start = Clock::now();
  mk::GameObject* root = scene.CreateObject("root");
  mk::GameObject* last = root;
  for (int64_t i = 1; i < objects; ++i) last = scene.CreateObject("n", &(deep ? last : root)->transform());
  root->SetActive(false);
  root->SetActive(true);
  scene.Destroy(root);
  scene.FlushDestroyed();
  return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / double(objects);
}

void BM_TreeLife(benchmark::State& state) {
  const int64_t objects = state.range(0);
  double deepNs = 0, flatNs = 0;
  for (auto _ : state) {
    deepNs += LifeNanoseconds(objects, true);
    flatNs += LifeNanoseconds(objects, false);
  }
  const double n = double(state.iterations());
  state.counters["deep_ns_per_object"] = deepNs / n;
  state.counters["flat_ns_per_object"] = flatNs / n;
  state.counters["deep_over_flat"] = deepNs / flatNs;
}

}  // namespace

BENCHMARK(BM_TreeLife)->Arg(1 << 10)->Arg(1 << 14)->Arg(1 << 18)->ArgNames({"objects"})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
