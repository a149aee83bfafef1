// makeover: plays in a window, or headless at a fixed step for tests,
// screenshots and the autoplay bot; also the save-file and content tools.
#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <filesystem>
#include <string_view>

#include "Options.h"
#include "Run.h"
#include "engine/Log.h"
#include "engine/Paths.h"

// Sanitizer builds: the system's D-Bus library keeps a buffer for the
// process's life (SDL never shuts it down); that is not a leak of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// Digits only: CLI11 alone reads "-1" as 2^64-1 and runs until killed.
const CLI::Validator kCount(
    [](std::string& text) -> std::string {
      // from_chars into an unsigned type takes no sign and no leading space, so "-1" and " 5" fail
      // here instead of wrapping round.
      uint64_t value = 0;
      const char* end = text.data() + text.size();
      auto [stop, ec] = std::from_chars(text.data(), end, value);
      // The end check refuses a number with anything behind it: "12x" stops at the x, short of
      // end. A value above 2^64-1 comes back as an error in ec.
      if (text.empty() || ec != std::errc() || stop != end)
        return "not a whole number from 0 to " + std::to_string(UINT64_MAX) + ": " + text;
      // CLI11 takes an empty string as "accepted" and any other text as the error to print.
      return {};
    },
    "COUNT");

// NaN passes CLI11's range checks; infinity would never end a run.
const CLI::Validator kFinite(
    [](std::string& text) -> std::string {
      double value = 0;
      const char* end = text.data() + text.size();
      auto [stop, ec] = std::from_chars(text.data(), end, value);
      // from_chars reads "nan" and "inf" as numbers, so isfinite has to turn them away; "1e3"
      // passes as 1000. The sign is left to the check joined to this one with &.
      if (text.empty() || ec != std::errc() || stop != end || !std::isfinite(value)) return "not a finite number: " + text;
      return {};
    },
    "FINITE");

// WxH, each side 16 to 8192 pixels.
bool ParseSize(const std::string& text, int& w, int& h) {
  // The first x splits the text: "1080x2400" gives "1080" and "2400". A second one, as in
  // "10x20x30", stays in the right-hand part and makes that side fail.
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  auto side = [](std::string_view t, int& out) {
    auto [stop, ec] = std::from_chars(t.data(), t.data() + t.size(), out);
    // 16 and 8192 themselves pass. A side outside the bounds is stored before it is refused
    // ("9000x100" leaves 9000 in w), so w and h count only when ParseSize returns true.
    return !t.empty() && ec == std::errc() && stop == t.data() + t.size() && out >= 16 && out <= 8192;
  };
  const std::string_view all(text);
  return side(all.substr(0, x), w) && side(all.substr(x + 1), h);
}

// Checks only: the sides parsed here are dropped, and main parses the text again once the whole
// command line has been accepted.
const CLI::Validator kSize(
    [](std::string& text) -> std::string {
      int w = 0, h = 0;
      return ParseSize(text, w, h) ? std::string() : "not WxH with sides of 16 to 8192 pixels: " + text;
    },
    "WxH");

}  // namespace

// Turns the command line into Options, checks what no single option's validator can see (ranges
// that disagree, the order of leaves and returns, the number of frames), then hands over to one
// subcommand or to the game. Bad usage ends with code 2 before any of them starts; otherwise the
// exit code is that of the call chosen.
int main(int argc, char** argv) {
  using namespace mk;
  CLI::App cli{"Makeover — a one-finger makeover game"};
  cli.set_version_flag("--version", MAKEOVER_VERSION);
  app::Options opt;
  cli.add_flag("--headless", opt.headless, "Run without a window at a fixed time step, as fast as possible");
  // Kept so that --frames can exclude it: a run is limited by simulated time or by frames, not by
  // both.
  auto* secondsOpt = cli.add_option("--seconds", opt.seconds, "Stop after this many simulated seconds")
                         ->check(kFinite & CLI::NonNegativeNumber);
  cli.add_option("--frames", opt.frames, "Stop after this many frames")->check(kCount)->excludes(secondsOpt);
  cli.add_option("--screenshot", opt.screenshot, "Write the last frame as PNG after the run");
  cli.add_option("--render-every", opt.renderEvery,
                 "Headless: draw every Nth frame (default: only what a screenshot shows)")
      ->check(CLI::PositiveNumber);
  cli.add_flag("--sdl-filler", opt.sdlFiller, "Headless: fill every triangle with SDL's own filler (slower; to compare)");
  cli.add_flag("--autoplay", opt.autoplay, "Let the bot play");
  // Zero is refused because the frame check after parsing divides by the step.
  cli.add_option("--step-ms", opt.stepMs, "Fixed time step of headless runs in milliseconds")
      ->check(kFinite & CLI::PositiveNumber);
  cli.add_option("--data-dir", opt.dataDir, "Folder for the save file, preferences and logs");
  cli.add_flag("--offline", opt.offline, "Behave as if no network were available");
  cli.add_option("--lang", opt.lang, "Language name, e.g. English or Vietnamese");
  cli.add_option("--scene", opt.scene, "Scene file under content/ to start in");
  cli.add_option("--level", opt.level, "Start at the stage with this index, locked or not")->check(CLI::NonNegativeNumber);
  cli.add_option("--trace", opt.trace, "Write what happens to FILE, one JSON object per line");
  std::string levels;
  auto* levelsOpt = cli.add_option("--levels", levels, "With --autoplay: play the stages N to M, e.g. 0-4");
  cli.add_option("--passes", opt.passes, "With --autoplay: play the range this many times in one run")
      ->check(CLI::PositiveNumber);
  // Kept to ask after parsing whether a seed was given, which the value alone cannot tell when it
  // equals the default.
  auto* seedOpt = cli.add_option("--seed", opt.seed,
                                 "Seed of the bot's choices (--autoplay) and of the simulated services' rolls");
  // One value for each occurrence, since a vector option would otherwise go on taking the words
  // after it. TakeAll gathers the repeats in the order given: --background-at 5 --background-at 20
  // yields {5, 20}.
  auto* backgroundOpt = cli.add_option("--background-at", opt.backgroundAt,
                                       "Send the app to the background at this many run seconds (repeatable)")
                            ->expected(1)
                            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
                            ->check(kFinite & CLI::NonNegativeNumber);
  // A return needs a leave to return from. needs only asks that one was given; the pairing by
  // index is checked after parsing.
  cli.add_option("--foreground-at", opt.foregroundAt, "Bring it back at this many run seconds (repeatable)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(kFinite & CLI::NonNegativeNumber)
      ->needs(backgroundOpt);
  cli.add_option("--back-at", opt.backAt, "Press the back key at this many run seconds (repeatable)")
      ->expected(1)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->check(kFinite & CLI::NonNegativeNumber);
  std::string size;
  cli.add_option("--size", size, "Window or headless image size in pixels, WxH (e.g. 1080x2400)")->check(kSize);

  auto* save = cli.add_subcommand("save", "Save-file tools");
  // Exactly one of dump and write has to follow.
  save->require_subcommand(1);
  std::string dumpFile, jsonFile, gdFile;
  auto* dump = save->add_subcommand("dump", "Print a save file as JSON");
  dump->add_option("FILE", dumpFile)->required();
  auto* write = save->add_subcommand("write", "Write a save file from JSON");
  write->add_option("FILE.json", jsonFile)->required();
  write->add_option("FILE.gd", gdFile)->required();

  auto* stages = cli.add_subcommand("stages", "Authoring operations on a stage catalogue file");
  std::string stagesFile, stagesOp;
  std::vector<std::string> stagesArgs;
  stages->add_option("FILE", stagesFile)->required();
  stages->add_option("OP", stagesOp)->required();
  stages->add_option("ARGS", stagesArgs);

  auto* validate = cli.add_subcommand("validate", "Check content files and print every problem with its place");
  std::vector<std::string> validateFiles;
  validate->add_option("FILE", validateFiles);

  auto* preview = cli.add_subcommand("preview", "Render a level with its first steps done");
  std::string previewStage, previewShot;
  // Stays empty without --step, which keeps "all steps" apart from --step 0, a level with none
  // done.
  std::optional<int32_t> previewStep;
  preview->add_option("STAGE", previewStage, "Stage name, e.g. Level_3")->required();
  preview->add_option("--step", previewStep, "Steps done (default: all)")->check(CLI::NonNegativeNumber);
  preview->add_option("--screenshot", previewShot, "PNG file to write")->required();
  // Writes to the same variable as the main option, so the folder can be given before or after the
  // subcommand's name.
  preview->add_option("--data-dir", opt.dataDir, "Folder for the log");
  auto* thumbnails = cli.add_subcommand("thumbnails", "Render every level's thumbnail and before picture");
  thumbnails->add_option("--data-dir", opt.dataDir, "Folder for the log");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version arrive here as ParseErrors too; exit prints their text and returns 0.
    // CLI11's various error codes all become 2, the code the checks below use for bad usage.
    int code = cli.exit(e);
    return code == 0 ? 0 : 2;
  }

  opt.seedGiven = seedOpt->count() > 0;
  if (*levelsOpt) {
    int first = -1, last = -1;
    char dash = 0;
    // Reads "0-4" as 0, '-' and 4. A lone "3" fills one field of three, "4-2" fails on last <
    // first, and "2-2" is a range of one stage.
    if (std::sscanf(levels.c_str(), "%d%c%d", &first, &dash, &last) != 3 || dash != '-' || first < 0 || last < first) {
      std::fprintf(stderr, "--levels: expected N-M with 0 <= N <= M, got %s\n", levels.c_str());
      return 2;
    }
    // --level may repeat the first stage of the range but not name another: --levels 0-4 goes with
    // --level 0, not with --level 2.
    if (opt.level && *opt.level != first) {
      std::fprintf(stderr, "--levels %s and --level %d disagree\n", levels.c_str(), *opt.level);
      return 2;
    }
    opt.level = first;
    opt.lastLevel = last;
  }
  // Leave, return, leave, return…: each later than the one before.
  if (opt.foregroundAt.size() > opt.backgroundAt.size()) {
    std::fprintf(stderr, "--foreground-at: more returns than --background-at leaves\n");
    return 2;
  }
  // Leaves at 5 and 20 with returns at 10 and 25 pass: 10 > 5, 20 > 10, 25 > 20. The last leave
  // may go without a return.
  for (size_t i = 0; i < opt.backgroundAt.size(); ++i) {
    const double leave = opt.backgroundAt[i];
    // foregroundAt[i - 1] exists here, because the last check of the round before has refused a
    // further leave without its return. Equal times are refused as well.
    if (i > 0 && !(leave > opt.foregroundAt[i - 1])) {
      std::fprintf(stderr, "--background-at: %g s is not after the return at %g s before it\n", leave,
                   opt.foregroundAt[i - 1]);
      return 2;
    }
    if (i < opt.foregroundAt.size() && !(opt.foregroundAt[i] > leave)) {
      std::fprintf(stderr, "--foreground-at: %g s is not after --background-at %g s\n", opt.foregroundAt[i], leave);
      return 2;
    }
    if (i + 1 < opt.backgroundAt.size() && i >= opt.foregroundAt.size()) {
      std::fprintf(stderr, "--background-at: %g s leaves again without a return in between\n", opt.backgroundAt[i + 1]);
      return 2;
    }
  }
  // The result needs no look, as kSize has already passed this text. Without --size the width and
  // height in Options stand.
  if (!size.empty()) ParseSize(size, opt.width, opt.height);

  // The run is counted in frames: seconds over the step must fit the count.
  if (opt.seconds && !(*opt.seconds / (opt.stepMs / 1000.0) < 0x1p64)) {
    std::fprintf(stderr, "--seconds: %g s at a step of %g ms is more frames than can be counted\n", *opt.seconds,
                 opt.stepMs);
    return 2;
  }

  // Tested in this order, so if several subcommands are named, only the first one found here runs.
  // These four return before the data folder is set.
  if (*dump) return app::SaveDump(dumpFile);
  if (*write) return app::SaveWrite(jsonFile, gdFile);
  if (*stages) return app::StagesTool(stagesFile, stagesOp, stagesArgs);
  if (*validate) return app::Validate(validateFiles);
  // Has to precede the calls below: Preview and Thumbnails are not handed opt, so the folder
  // reaches them through Paths.
  if (!opt.dataDir.empty()) Paths::SetDataDir(opt.dataDir);
  if (*preview) return app::Preview(previewStage, previewStep, previewShot);
  if (*thumbnails) return app::Thumbnails();
  return app::RunGame(opt);
}
