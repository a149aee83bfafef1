// Reading and writing a 40-stage save file, against a deep copy of the same
// records in the same run. The counter "read_per_copy" is how many copies fit
// in the time of one read: what decoding costs on top of building the
// records, which no reader can avoid.
//
// BM_ReadAgainstMono reads the same file with our reader and, in a Mono
// process started by the benchmark, with .NET's BinaryFormatter (the reader
// of the game's first version), both after a warm-up as the mean of the best
// of several batches of reads (on a shared machine the other batches carry
// time spent waiting for a core); "mono_over_ours" is how many of our reads
// fit in one of Mono's.
// It reads the shared 40-stage fixture (written by the formatter itself)
// when it can find it, and the file our writer makes of the same shape.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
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

#if defined(MAKEOVER_MONO) && defined(MAKEOVER_SAVE_READ_EXE)
namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The shared fixture folder: $MAKEOVER_SHARED_DIR/fixtures, or shared/fixtures
// in a folder above this program.
std::optional<fs::path> SharedFixture(const std::string& name) {
    std::vector<fs::path> roots;
    if (const char* dir = std::getenv("MAKEOVER_SHARED_DIR")) roots.push_back(fs::path(dir) / "fixtures");
    std::error_code ec;
    for (fs::path p = fs::read_symlink("/proc/self/exe", ec).parent_path(); !ec && p.has_relative_path(); p = p.parent_path())
        roots.push_back(p / "shared" / "fixtures");
    for (const fs::path& root : roots)
        if (fs::is_regular_file(root / "save" / name, ec)) return root / "save" / name;
    return std::nullopt;
}

// Mono's mean read in nanoseconds, or nothing (with the reason) when it cannot run.
std::optional<double> MonoReadNanoseconds(const fs::path& file, int reads, int batches, std::string& why) {
    const fs::path out = fs::temp_directory_path() / ("makeover-bench-mono-" + std::to_string(::getpid()) + ".txt");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const std::string mono = MAKEOVER_MONO, exe = MAKEOVER_SAVE_READ_EXE, path = file.string(), count = std::to_string(reads),
                      rounds = std::to_string(batches);
    // No shell: the arguments reach Mono as they are.
    char* argv[] = {const_cast<char*>(mono.c_str()), const_cast<char*>(exe.c_str()), const_cast<char*>(path.c_str()),
                    const_cast<char*>(count.c_str()), const_cast<char*>(rounds.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, mono.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        why = "mono did not run " + exe;
        std::error_code ec;
        fs::remove(out, ec);
        return std::nullopt;
    }
    std::ifstream in(out);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::error_code ec;
    fs::remove(out, ec);
    const size_t at = text.find("read_ns=");
    if (at == std::string::npos) {
        why = "unexpected output from mono: " + text;
        return std::nullopt;
    }
    return std::strtod(text.c_str() + at + 8, nullptr);
}

void ReadAgainstMono(benchmark::State& state, const fs::path& file) {
    const std::vector<uint8_t> bytes = ReadBytes(file);
    if (auto first = mk::nrbf::ReadGameData(bytes); !first) {
        state.SkipWithError(("our reader refuses " + file.string() + ": " + first.error().message).c_str());
        return;
    }
    constexpr int kBatch = 50;
    int64_t reads = 0;
    double oursNs = 1e300;
    for (auto _ : state) {
        const auto start = Clock::now();
        for (int i = 0; i < kBatch; ++i) {
            auto read = mk::nrbf::ReadGameData(bytes);
            benchmark::DoNotOptimize(read);
        }
        oursNs = std::min(oursNs, std::chrono::duration<double, std::nano>(Clock::now() - start).count() / kBatch);
        reads += kBatch;
    }
    std::string why;
    const std::optional<double> monoNs = MonoReadNanoseconds(file, 50, 60, why);
    if (!monoNs) {
        state.SkipWithError(why.c_str());
        return;
    }
    state.SetBytesProcessed(int64_t(bytes.size()) * reads);
    state.counters["read_us"] = oursNs / 1000.0;
    state.counters["mono_read_us"] = *monoNs / 1000.0;
    state.counters["mono_over_ours"] = *monoNs / oursNs;
}

void BM_ReadAgainstMono_Fixture(benchmark::State& state) {
    const std::optional<fs::path> file = SharedFixture("forty_stages.gd");
    if (!file) {
        state.SkipWithError("no shared fixture save/forty_stages.gd (set MAKEOVER_SHARED_DIR)");
        return;
    }
    ReadAgainstMono(state, *file);
}

void BM_ReadAgainstMono_OurWriting(benchmark::State& state) {
    const fs::path file = fs::temp_directory_path() / ("makeover-bench-save-" + std::to_string(::getpid()) + ".gd");
    const std::vector<uint8_t> bytes = mk::nrbf::WriteGameData(FortyStages());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    ReadAgainstMono(state, file);
    std::error_code ec;
    fs::remove(file, ec);
}

BENCHMARK(BM_ReadAgainstMono_Fixture)->Iterations(400);
BENCHMARK(BM_ReadAgainstMono_OurWriting)->Iterations(400);
#endif

}  // namespace

BENCHMARK(BM_ReadSave);
BENCHMARK(BM_ReadGraph);
BENCHMARK(BM_WriteSave);

BENCHMARK_MAIN();
