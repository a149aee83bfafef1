// Reading and writing a 40-stage save file, against a deep copy of the same
// records in the same run. The counter "read_per_copy" is how many copies fit
// in the time of one read: what decoding costs on top of building the
// records, which no reader can avoid.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/nrbf/NrbfReader.h"
#include "data/SaveFile.h"

namespace {

using Clock = std::chrono::steady_clock;

// Shaped like a player's save after forty levels: every stage unlocked, one
// in progress with a long step list, a few with started ones.
mk::GameData FortyStages() {
    mk::GameData data;
    for (int32_t k = 0; k < 40; ++k) {
        const std::string name = "Level_" + std::to_string(k + 1);
        auto s = std::make_shared<mk::StageData>(k, name, name, std::nullopt, k == 39, true, 1, mk::UnlockType::Star);
        s->level = k + 1;
        s->successCount = k % 4;
        s->background = "bg" + std::to_string(k % 5);
        if (k % 7 == 0) s->description = "Ünïcødé ✨ 日本語 \"quoted\"";
        if (k % 6 == 5) s->saveStep = std::vector<mk::StageStepData>{};
        if (k == 39) {
            s->saveStep.emplace();
            for (int32_t i = 0; i < 30; ++i) s->saveStep->push_back({i, static_cast<mk::MakeupStep>(i % 55)});
        }
        data.stages->push_back(std::move(s));
    }
    return data;
}

mk::GameData DeepCopy(const mk::GameData& d) {
    mk::GameData copy = d;
    copy.user = std::make_shared<mk::UserData>(*d.user);
    for (auto& s : *copy.stages) s = std::make_shared<mk::StageData>(*s);
    return copy;
}

double CopyNanoseconds(const mk::GameData& data) {
    constexpr int reps = 2000;
    const auto start = Clock::now();
    for (int i = 0; i < reps; ++i) benchmark::DoNotOptimize(DeepCopy(data));
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count() / reps;
}

void BM_ReadSave(benchmark::State& state) {
    const mk::GameData data = FortyStages();
    const std::vector<uint8_t> bytes = mk::nrbf::WriteGameData(data);
    const double copyNs = CopyNanoseconds(data);
    int64_t reads = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        auto read = mk::nrbf::ReadGameData(bytes);
        if (!read) state.SkipWithError(read.error().message.c_str());
        benchmark::DoNotOptimize(read);
        ++reads;
    }
    const double readNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / double(reads);
    state.SetBytesProcessed(int64_t(bytes.size()) * reads);
    state.counters["read_us"] = readNs / 1000.0;
    state.counters["copy_us"] = copyNs / 1000.0;
    state.counters["read_per_copy"] = readNs / copyNs;
}

// The generic record reader alone, without building the game's records.
void BM_ReadGraph(benchmark::State& state) {
    const std::vector<uint8_t> bytes = mk::nrbf::WriteGameData(FortyStages());
    for (auto _ : state) benchmark::DoNotOptimize(mk::nrbf::ReadGraph(bytes));
    state.SetBytesProcessed(int64_t(bytes.size()) * state.iterations());
}

void BM_WriteSave(benchmark::State& state) {
    const mk::GameData data = FortyStages();
    const double copyNs = CopyNanoseconds(data);
    int64_t writes = 0;
    size_t size = 0;
    const auto start = Clock::now();
    for (auto _ : state) {
        auto bytes = mk::nrbf::WriteGameData(data);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes);
        ++writes;
    }
    const double writeNs = std::chrono::duration<double, std::nano>(Clock::now() - start).count() / double(writes);
    state.SetBytesProcessed(int64_t(size) * writes);
    state.counters["write_us"] = writeNs / 1000.0;
    state.counters["write_per_copy"] = writeNs / copyNs;
}

}  // namespace

BENCHMARK(BM_ReadSave);
BENCHMARK(BM_ReadGraph);
BENCHMARK(BM_WriteSave);

BENCHMARK_MAIN();
