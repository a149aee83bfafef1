// The bot playing every level headless with nothing drawn, each level in a
// run of its own from start-up (loading included), against real time: the
// counters are simulated seconds over wall seconds, for the slowest level
// ("worst_x_real_time", and which level it is) and for all of them together
// ("x_real_time"); "play_" counters leave out start-up (loading the game and
// its pictures, the first frame), counting only the frames after it. "won"
// counts the levels the bot finished; only those are timed. The goal is
// 100x real time for every level on its own from start-up:
// "worst_over_goal" is the slowest level's ratio over it (above 1 meets it).
// A second
// benchmark plays the first level drawing every frame in software, to show
// what drawing would cost the same run. A third runs the game's own
// program once per level (`makeover --headless --autoplay --level N`, as a
// checker would), timing each process from its start to its exit.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Run.h"
#include "autoplay/AutoPlayer.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"

namespace {

// Headless autoplay of any single level, start-up included, against real time.
constexpr double kGoalXRealTime = 100.0;

// Stage k plays content/levels/Level_<k + 1>; as many as there are.
int StageCount() {
  int n = 0;
  while (std::filesystem::exists(mk::Paths::Content("levels/Level_" + std::to_string(n + 1) + ".level.json"))) ++n;
  return n;
}

struct Play {
  double simulated = 0;
  double wall = 0;
  double playSimulated = 0;  // after the first frame
  double playWall = 0;
  bool won = false;
};

Play PlayStage(int stage, int renderEvery) {
  static int n = 0;
  const auto dir = std::filesystem::temp_directory_path() / ("makeover-bench-autoplay-" + std::to_string(n++));
  std::filesystem::remove_all(dir);
  mk::app::Options o;
  o.headless = true;
  o.quiet = true;
  o.offline = true;
  o.autoplay = true;
  o.level = stage;
  o.lastLevel = stage;
  o.renderEvery = renderEvery;
  o.dataDir = dir.string();
  // The bot quits when it is done; this only caps a level that never ends.
  o.seconds = 900.0 + 30.0;
  Play play;
  double firstFrameAt = -1;
  std::chrono::steady_clock::time_point firstFrameEnd;
  o.until = [&](mk::Engine& engine) {
    const auto now = std::chrono::steady_clock::now();
    play.simulated = engine.time().unscaledTime;
    if (firstFrameAt < 0) {
      firstFrameAt = play.simulated;
      firstFrameEnd = now;
    }
    play.playSimulated = play.simulated - firstFrameAt;
    play.playWall = std::chrono::duration<double>(now - firstFrameEnd).count();
    if (engine.quitRequested())
      if (auto* bot = engine.scene().FindObjectOfType<mk::app::AutoPlayer>(true)) play.won = bot->allWon();
    return false;
  };
  const auto start = std::chrono::steady_clock::now();
  mk::app::RunGame(o);
  play.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::filesystem::remove_all(dir);
  return play;
}

void BM_AutoplayEveryLevel(benchmark::State& state) {
  double simulated = 0, wall = 0, worst = 1e300, playSimulated = 0, playWall = 0, playWorst = 1e300;
  int worstStage = -1, won = 0;
  const int stages = StageCount();
  for (auto _ : state) {
    for (int stage = 0; stage < stages; ++stage) {
      const Play p = PlayStage(stage, 0);
      won += p.won ? 1 : 0;
      // A level the bot gives up on idles to the time limit, which says nothing of speed.
      if (!p.won) continue;
      simulated += p.simulated;
      wall += p.wall;
      const double ratio = p.simulated / p.wall;
      playSimulated += p.playSimulated;
      playWall += p.playWall;
      if (p.playWall > 0) playWorst = std::min(playWorst, p.playSimulated / p.playWall);
      if (ratio < worst) worst = ratio, worstStage = stage;
    }
  }
  state.counters["x_real_time"] = simulated / wall;
  state.counters["worst_x_real_time"] = worst;
  state.counters["worst_level"] = worstStage;
  state.counters["worst_over_goal"] = worst / kGoalXRealTime;
  state.counters["play_x_real_time"] = playSimulated / playWall;
  state.counters["play_worst_x_real_time"] = playWorst;
  state.counters["simulated_s"] = simulated;
  state.counters["won"] = won;
  state.counters["levels"] = stages;
}

void BM_AutoplayFirstLevelDrawn(benchmark::State& state) {
  Play drawn, undrawn;
  for (auto _ : state) {
    undrawn = PlayStage(0, 0);
    drawn = PlayStage(0, 1);
  }
  state.counters["x_real_time"] = drawn.simulated / drawn.wall;
  state.counters["undrawn_x_real_time"] = undrawn.simulated / undrawn.wall;
  state.counters["drawn_over_undrawn"] = drawn.wall / undrawn.wall;
}

#ifdef MAKEOVER_GAME_EXE
// One level in a process of its own: simulated seconds (from the program's
// summary line) and wall seconds from spawn to exit; 0 simulated on failure.
Play PlayStageProcess(int stage) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::temp_directory_path() / ("makeover-bench-process-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string out = (dir / "out.txt").string();
  const std::string level = std::to_string(stage);
  const std::string data = (dir / "data").string();
  std::vector<std::string> args = {MAKEOVER_GAME_EXE, "--headless", "--autoplay", "--offline", "--level", level,
                                   "--data-dir", data};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  Play play;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int status = 0;
  const bool ran = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), environ) == 0 && waitpid(pid, &status, 0) == pid;
  play.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  posix_spawn_file_actions_destroy(&files);
  play.won = ran && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  std::ifstream in(out);
  for (std::string line; std::getline(in, line);) {
    // "makeover: ran F frames, S simulated seconds in W s (…)"
    const size_t at = line.find(" frames, ");
    if (line.rfind("makeover: ran ", 0) == 0 && at != std::string::npos) play.simulated = std::stod(line.substr(at + 9));
  }
  fs::remove_all(dir);
  return play;
}

void BM_AutoplayEveryLevelOwnProcess(benchmark::State& state) {
  double simulated = 0, wall = 0, worst = 1e300;
  int worstStage = -1, won = 0;
  const int stages = StageCount();
  for (auto _ : state) {
    for (int stage = 0; stage < stages; ++stage) {
      const Play p = PlayStageProcess(stage);
      won += p.won ? 1 : 0;
      if (!p.won || p.simulated <= 0) continue;
      simulated += p.simulated;
      wall += p.wall;
      if (p.simulated / p.wall < worst) worst = p.simulated / p.wall, worstStage = stage;
    }
  }
  state.counters["x_real_time"] = simulated / wall;
  state.counters["worst_x_real_time"] = worst;
  state.counters["worst_level"] = worstStage;
  state.counters["worst_over_goal"] = worst / kGoalXRealTime;
  state.counters["won"] = won;
  state.counters["levels"] = stages;
}
#endif

}  // namespace

BENCHMARK(BM_AutoplayEveryLevel)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoplayFirstLevelDrawn)->Iterations(1)->Unit(benchmark::kMillisecond);
#ifdef MAKEOVER_GAME_EXE
BENCHMARK(BM_AutoplayEveryLevelOwnProcess)->Iterations(1)->Unit(benchmark::kMillisecond);
#endif

int main(int argc, char** argv) {
  mk::log::SetConsoleLevel(mk::log::Level::Error);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
