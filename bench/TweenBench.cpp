// Cost of the tween update per active tween, at 1k and 64k tweens, and the
// heap allocations it makes per frame once warmed up (the goal is none).
// Global operator new is replaced in this executable by a counting one
// (tests/AllocationCounter.cpp); the counter "allocs_per_frame" is what the
// timed frames allocated, divided by their number. "ns_per_tween" is the time of one frame over the tweens in it;
// "goal_over_ns" is the goal of 10 ns per tween over it, so 1 or more meets the goal on this machine and
// run (BM_FloatTweens and BM_TransformMoves at 64k tweens are the ones the goal is for).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = 1.f / 60.f;
constexpr int kWarmUpFrames = 120;
constexpr double kGoalNsPerTween = 10;

// Times `frame` over the benchmark's iterations and reports both counters.
template <class Frame>
void Measure(benchmark::State& state, std::int64_t tweens, Frame&& frame) {
  for (int i = 0; i < kWarmUpFrames; ++i) frame();
  // Counted around each frame only, so that the benchmark library's own
  // allocations in its loop do not show.
  std::uint64_t allocated = 0;
  const auto start = Clock::now();
  for (auto _ : state) {
    const std::uint64_t before = mk::test::AllocationCount();
    frame();
    allocated += mk::test::AllocationCount() - before;
    benchmark::ClobberMemory();
  }
  const double ns = std::chrono::duration<double, std::nano>(Clock::now() - start).count();
  const auto frames = static_cast<double>(state.iterations());
  const double perTween = ns / frames / static_cast<double>(tweens);
  state.counters["ns_per_tween"] = perTween;
  state.counters["goal_over_ns"] = kGoalNsPerTween / perTween;
  state.counters["allocs_per_frame"] = static_cast<double>(allocated) / frames;
  state.SetItemsProcessed(state.iterations() * tweens);
}

// Float tweens through getter/setter pairs that never end (yoyo forever),
// with every ease and a spread of durations, as a busy screen would have.
void BM_FloatTweens(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  mk::Engine engine;
  mk::TweenManager& manager = mk::TweenManager::Of(engine);
  std::vector<float> values(count, 0.f);
  for (std::size_t i = 0; i < count; ++i) {
    float* v = &values[i];
    mk::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.5f + 0.01f * static_cast<float>(i % 150))
        .SetEase(static_cast<mk::Ease>(i % mk::kEaseCount))
        .SetLoops(-1, mk::LoopType::Yoyo);
  }
  Measure(state, static_cast<std::int64_t>(count), [&] { manager.Update(kStep, kStep); });
  benchmark::DoNotOptimize(values.data());
}

// Local moves of scene objects, the commonest tween of the game.
void BM_TransformMoves(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  mk::Engine engine;
  mk::TweenManager& manager = mk::TweenManager::Of(engine);
  for (std::size_t i = 0; i < count; ++i) {
    mk::GameObject* go = engine.scene().CreateObject("mover");
    mk::Tweens::LocalMove(go->transform(), glm::vec3(1.f, 2.f, 0.f), 1.f).SetLoops(-1, mk::LoopType::Yoyo);
  }
  Measure(state, static_cast<std::int64_t>(count), [&] { manager.Update(kStep, kStep); });
}

// Tweens coming and going: every frame a sixtieth of them ends and as many
// new ones start, so the pool reuses slots rather than growing.
void BM_TweenChurn(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  const std::size_t perFrame = count / 60;
  mk::Engine engine;
  mk::TweenManager& manager = mk::TweenManager::Of(engine);
  std::vector<float> values(count, 0.f);
  std::size_t next = 0;
  Measure(state, static_cast<std::int64_t>(count), [&] {
    for (std::size_t i = 0; i < perFrame; ++i, next = (next + 1) % count) {
      float* v = &values[next];
      mk::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 59.5f * kStep);
    }
    manager.Update(kStep, kStep);
  });
  benchmark::DoNotOptimize(values.data());
}

// Looping sequences of four moves each, counted per nested tween.
void BM_Sequences(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  mk::Engine engine;
  mk::TweenManager& manager = mk::TweenManager::Of(engine);
  std::vector<float> values(count, 0.f);
  for (std::size_t i = 0; i + 4 <= count; i += 4) {
    mk::Sequence s = mk::Tweens::NewSequence();
    for (std::size_t k = 0; k < 4; ++k) {
      float* v = &values[i + k];
      s.Append(mk::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 0.25f));
    }
    s.SetLoops(-1, mk::LoopType::Yoyo);
  }
  Measure(state, static_cast<std::int64_t>(count), [&] { manager.Update(kStep, kStep); });
  benchmark::DoNotOptimize(values.data());
}

// The whole engine frame with an empty scene and 1k tweens, to see whether
// anything around the tweens allocates per frame.
void BM_EngineFrame(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  mk::Engine engine;
  std::vector<float> values(count, 0.f);
  for (std::size_t i = 0; i < count; ++i) {
    float* v = &values[i];
    mk::Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.f, 1.f).SetLoops(-1, mk::LoopType::Yoyo);
  }
  Measure(state, static_cast<std::int64_t>(count), [&] { engine.Frame(kStep); });
  benchmark::DoNotOptimize(values.data());
}

}  // namespace

BENCHMARK(BM_FloatTweens)->Arg(1 << 10)->Arg(1 << 16)->ArgNames({"tweens"});
BENCHMARK(BM_TransformMoves)->Arg(1 << 10)->Arg(1 << 16)->ArgNames({"tweens"});
BENCHMARK(BM_TweenChurn)->Arg(1 << 10)->Arg(1 << 16)->ArgNames({"tweens"});
BENCHMARK(BM_Sequences)->Arg(1 << 10)->Arg(1 << 16)->ArgNames({"tweens"});
BENCHMARK(BM_EngineFrame)->Arg(1 << 10)->ArgNames({"tweens"});

BENCHMARK_MAIN();
