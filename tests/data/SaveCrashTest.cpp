// A save killed at any instant leaves a file that loads as one of the graphs
// that were written: the one before the interrupted save, or the new one. Two
// games saving to one file at once leave one whole graph or the other.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>

#include "SaveGraphs.h"
#include "TempDir.h"
#include "data/FileExtend.h"
#include "engine/Log.h"
#include "engine/FileIo.h"
#include "engine/Paths.h"
#include "data/SaveFile.h"

namespace mk::test {
namespace {

using Clock = std::chrono::steady_clock;

TEST(SaveCrash, AKilledSaveLeavesTheOldOrTheNewFile) {
  TempDir dir;
  Paths::SetDataDir(dir.path.string());
  log::SetConsoleLevel(log::Level::Warning);

  // How long one save takes here, so that the kills land before, during and
  // after saves rather than always in the first one.
  FileExtend::SaveData("GameData", NumberedGraph(0));
  const auto t0 = Clock::now();
  for (int k = 1; k <= 10; ++k) FileExtend::SaveData("GameData", NumberedGraph(k));
  const auto saveUs = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t0).count() / 10;
  int last = 10;

  constexpr int kTrials = 300;
  std::mt19937 rng(20241223);
  std::uniform_int_distribution<long> delayUs(0, 4 * saveUs + 300);
  int advanced = 0, unchanged = 0;
  const auto started = Clock::now();
  for (int trial = 0; trial < kTrials; ++trial) {
    const int from = last + 1;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // No test framework here: save numbered graphs until killed.
      for (int k = from; k < from + 100000; ++k) FileExtend::SaveData("GameData", NumberedGraph(k));
      ::_exit(0);
    }
    ::usleep(static_cast<useconds_t>(delayUs(rng)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);

    auto loaded = FileExtend::LoadData("GameData");
    ASSERT_TRUE(loaded) << "trial " << trial;
    ASSERT_TRUE(loaded->stages && !loaded->stages->empty()) << "trial " << trial;
    const int k = (*loaded->stages)[0]->count;
    ASSERT_TRUE(k == last || (k >= from && k < from + 100000)) << "trial " << trial << ": counter " << k;
    ASSERT_TRUE(SameGraph(*loaded, NumberedGraph(k))) << "trial " << trial << ": graph " << k;
    (k == last ? unchanged : advanced)++;
    last = k;
  }
  const double seconds = std::chrono::duration<double>(Clock::now() - started).count();
  log::SetConsoleLevel(log::Level::Info);

  // Killed children leave their temporary file behind; the save file itself is whole.
  int leftovers = 0;
  for (auto& e : std::filesystem::directory_iterator(dir.path))
    leftovers += e.path().filename().string().starts_with(".GameData.gd.");
  RecordProperty("trials", kTrials);
  RecordProperty("advanced", advanced);
  RecordProperty("leftoverTemporaryFiles", leftovers);
  std::printf("%d trials in %.2f s (one save ~%ld us): %d advanced, %d unchanged, %d temporary files left\n", kTrials,
              seconds, static_cast<long>(saveUs), advanced, unchanged, leftovers);
  EXPECT_GT(advanced, 0);
  EXPECT_FALSE(std::filesystem::exists(dir.File("GameData.gd.bad")));
}

// Two processes (a second game, `makeover save write` while the game runs)
// each save their own graph to one file, hundreds of times, while a reader
// keeps loading it.
TEST(SaveCrash, TwoWritersOfOneFileEachLeaveAWholeGraph) {
  TempDir dir;
  Paths::SetDataDir(dir.path.string());
  log::SetConsoleLevel(log::Level::Warning);
  constexpr int kRounds = 300;
  const GameData graphs[2] = {NumberedGraph(5), NumberedGraph(13)};  // different sizes
  FileExtend::SaveData("GameData", graphs[0]);

  pid_t writers[2];
  for (int w = 0; w < 2; ++w) {
    writers[w] = ::fork();
    ASSERT_GE(writers[w], 0);
    if (writers[w] == 0) {
      // The exit status is the number of saves that failed.
      log::Capture logs;
      for (int k = 0; k < kRounds; ++k) FileExtend::SaveData("GameData", graphs[w]);
      ::_exit(std::min(logs.Count("[SaveData] Exception", log::Level::Error), 100));
    }
  }
  const std::string path = FileExtend::FileNameToPath("GameData.gd");
  int reads = 0, bad = 0, running = 2;
  int failedSaves[2] = {-1, -1};
  while (running > 0) {
    auto bytes = ReadFile(path);
    auto read = bytes ? nrbf::ReadGameData(*bytes) : nrbf::Result<GameData>(nrbf::NrbfError{bytes.error().Message()});
    ++reads;
    if (!read || !(SameGraph(read.value(), graphs[0]) || SameGraph(read.value(), graphs[1]))) ++bad;
    for (int w = 0; w < 2; ++w) {
      int status = 0;
      if (failedSaves[w] < 0 && ::waitpid(writers[w], &status, WNOHANG) == writers[w]) {
        failedSaves[w] = WIFEXITED(status) ? WEXITSTATUS(status) : 100;
        --running;
      }
    }
  }
  log::SetConsoleLevel(log::Level::Info);

  EXPECT_EQ(bad, 0) << "of " << reads << " reads";
  EXPECT_EQ(failedSaves[0], 0);
  EXPECT_EQ(failedSaves[1], 0);
  auto last = FileExtend::LoadData("GameData");
  ASSERT_TRUE(last);
  EXPECT_TRUE(SameGraph(*last, graphs[0]) || SameGraph(*last, graphs[1]));
  std::vector<std::string> left;
  for (auto& e : std::filesystem::directory_iterator(dir.path)) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"GameData.gd"});  // no temporary file stays behind
}

}  // namespace
}  // namespace mk::test
