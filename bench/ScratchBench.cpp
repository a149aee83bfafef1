// Cost of one scratch rub against a full recount of the same mask, in the
// same run. "ns_per_texel" is a rub's time over the texels under the brush
// (pi r^2); the goal for a drag of a brush of radius 64 is 0.25 ns, and
// "over_goal" is the first over the goal (at most 1 meets it). Absolute
// times move with the machine's load, so the rub is also set against a
// baseline timed in the same run: a vectorised recount of a byte mask of the
// same size with a byte per texel for "counts" (the way the mask was once
// kept), whose time over its texels is "recount_ns_per_texel";
// "texel_over_recount" is the first over the second (the goal was set at
// about 2 when that recount took 0.12 ns a texel). "recount_per_rub" is how
// many rubs fit in the time of one such recount.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/scratch/ScratchMask.h"

namespace {

using Clock = std::chrono::steady_clock;

// An opaque disk with transparent corners, like a typical surface sprite.
std::vector<std::uint8_t> DiskAlpha(int size) {
    std::vector<std::uint8_t> alpha(std::size_t(size) * std::size_t(size));
    const float c = 0.5f * float(size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const float dx = float(x) + 0.5f - c, dy = float(y) + 0.5f - c;
            alpha[std::size_t(y) * std::size_t(size) + std::size_t(x)] = dx * dx + dy * dy <= c * c ? 255 : 0;
        }
    }
    return alpha;
}

// The baseline: counted and erased texels of a byte mask, row by row with
// narrow sums so that the loop vectorises.
mk::ScratchCount ByteRecount(const std::vector<std::uint8_t>& mask, const std::vector<std::uint8_t>& counted,
                             int size) {
    mk::ScratchCount count;
    for (int y = 0; y < size; ++y) {
        const std::uint8_t* m = mask.data() + std::size_t(y) * std::size_t(size);
        const std::uint8_t* c = counted.data() + std::size_t(y) * std::size_t(size);
        std::uint32_t rowCounted = 0, rowErased = 0;
        for (int x = 0; x < size; ++x) {
            rowCounted += c[x];
            rowErased += c[x] & m[x];  // 1 & 255 for an erased counted texel
        }
        count.counted += rowCounted;
        count.erased += rowErased;
    }
    return count;
}

double RecountNanoseconds(const std::vector<std::uint8_t>& alpha, int size) {
    std::vector<std::uint8_t> counted(alpha.size()), mask(alpha.size());
    for (std::size_t i = 0; i < alpha.size(); ++i) {
        counted[i] = alpha[i] > 0 ? 1 : 0;
        mask[i] = (i / 7) % 2 ? 255 : 0;
    }
    constexpr int reps = 20;
    const auto start = Clock::now();
    for (int i = 0; i < reps; ++i) {
        benchmark::DoNotOptimize(mask.data());
        benchmark::DoNotOptimize(ByteRecount(mask, counted, size));
    }
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / reps;
}

constexpr double kGoalNsPerTexel = 0.25;

// `goal`: the rub is the one the goal is stated for (a drag).
void Report(benchmark::State& state, double rubNs, double recountNs, bool goal) {
    const double size = double(state.range(0)), radius = double(state.range(1));
    const double perTexel = rubNs / (3.14159265358979 * radius * radius);
    const double recountPerTexel = recountNs / (size * size);
    state.counters["rub_ns"] = rubNs;
    state.counters["recount_ns"] = recountNs;
    state.counters["recount_per_rub"] = recountNs / rubNs;
    state.counters["ns_per_texel"] = perTexel;
    if (goal) state.counters["over_goal"] = perTexel / kGoalNsPerTexel;
    state.counters["recount_ns_per_texel"] = recountPerTexel;
    state.counters["texel_over_recount"] = perTexel / recountPerTexel;
}

// A drag: the brush moves half its radius per frame along a circle, and the
// mode flips after each lap so that every rub keeps changing pixels.
void BM_RubDrag(benchmark::State& state) {
    const int size = int(state.range(0));
    const float radius = float(state.range(1));
    const std::vector<std::uint8_t> alpha = DiskAlpha(size);
    mk::ScratchMask mask(mk::AlphaView{alpha.data(), size, size, 1, size}, mk::ScratchMode::Erase);
    const double recountNs = RecountNanoseconds(alpha, size);

    const float c = 0.5f * float(size), ring = 0.35f * float(size);
    const float stepAngle = 0.5f * radius / ring;
    float angle = 0.0f;
    std::uint64_t frame = 0;
    std::int64_t rubs = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(mask.Rub({c + ring * std::cos(angle), c + ring * std::sin(angle)}, radius, frame++));
        ++rubs;
        angle += stepAngle;
        if (angle >= 6.2831853f) {
            angle -= 6.2831853f;
            mask.SetMode(mask.Mode() == mk::ScratchMode::Erase ? mk::ScratchMode::Restore : mk::ScratchMode::Erase);
        }
    }
    const double rubNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / double(rubs);
    Report(state, rubNs, recountNs, state.range(1) == 64);
}

// The worst case of a fast move: one frame-to-frame jump across the whole
// mask, corner to corner, alternately erasing and restoring the full capsule.
void BM_RubCornerToCorner(benchmark::State& state) {
    const int size = int(state.range(0));
    const float radius = float(state.range(1));
    const std::vector<std::uint8_t> alpha = DiskAlpha(size);
    mk::ScratchMask mask(mk::AlphaView{alpha.data(), size, size, 1, size}, mk::ScratchMode::Erase);
    const double recountNs = RecountNanoseconds(alpha, size);

    const glm::vec2 a{0.0f}, b{float(size)};
    std::uint64_t frame = 0;
    std::int64_t rubs = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        mask.SetMode(rubs % 2 ? mk::ScratchMode::Restore : mk::ScratchMode::Erase);
        mask.Rub(a, radius, frame);
        benchmark::DoNotOptimize(mask.Rub(b, radius, frame + 1));
        frame += 3;
        ++rubs;
    }
    const double rubNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / double(rubs);
    Report(state, rubNs, recountNs, false);
}

void BM_FullRecount(benchmark::State& state) {
    const int size = int(state.range(0));
    const std::vector<std::uint8_t> alpha = DiskAlpha(size);
    mk::ScratchMask mask(mk::AlphaView{alpha.data(), size, size, 1, size}, mk::ScratchMode::Erase);
    mask.Rub({0.5f * float(size), 0.5f * float(size)}, 0.25f * float(size), 0);
    for (auto _ : state) benchmark::DoNotOptimize(mask.FullRecount());
}

}  // namespace

BENCHMARK(BM_RubDrag)->ArgsProduct({{256, 1024, 2048}, {16, 64}})->ArgNames({"size", "radius"});
BENCHMARK(BM_RubCornerToCorner)->ArgsProduct({{256, 1024, 2048}, {16, 64}})->ArgNames({"size", "radius"});
BENCHMARK(BM_FullRecount)->Arg(256)->Arg(1024)->Arg(2048)->ArgNames({"size"});

BENCHMARK_MAIN();
