#pragma once
// The command line of the game itself (subcommands parse their own).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mk {
class Engine;
class Renderer;
}  // namespace mk

namespace mk::app {

struct Options {
  bool headless = false;
  std::optional<double> seconds;
  std::optional<uint64_t> frames;
  std::string screenshot;
  int renderEvery = 0;  // headless: draw every Nth frame; 0 draws only for the screenshot
  bool sdlFiller = false;  // headless: every triangle through SDL's filler (the old, slower way)
  bool autoplay = false;
  double stepMs = 1000.0 / 60.0;
  std::string dataDir;
  bool offline = false;
  std::string lang;
  std::string scene = "scenes/Game.scene.json";
  std::optional<int32_t> level;  // stage index to start at
  std::optional<int32_t> lastLevel;  // --levels N-M: the last stage index the bot plays
  int32_t passes = 1;                // --passes: times the bot plays the whole range
  uint64_t seed = 1;                 // the bot's choices
  // --seed was given: it also replaces the simulated services' seed of their settings file.
  bool seedGiven = false;
  std::string trace;  // JSON-lines trace of the run, when set
  // The app goes to the background and comes back at these run seconds, as
  // a phone's lifecycle would send it (mostly for headless runs): the i-th
  // return follows the i-th leave; a last leave may have none.
  std::vector<double> backgroundAt, foregroundAt;
  // Presses of the back key at these run seconds.
  std::vector<double> backAt;
  // Window (or headless image) size in pixels; 0 keeps the portrait reference.
  int width = 0, height = 0;

  // For tools that drive a headless run (preview, thumbnails): asked after
  // every frame, true ends the run; writeShot replaces the plain screenshot;
  // quiet leaves out the run's summary line.
  std::function<bool(Engine&)> until;
  std::function<bool(Renderer&)> writeShot;
  bool quiet = false;
};

}  // namespace mk::app
