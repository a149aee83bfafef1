/*
 * Passes sound requests on to one replaceable player function shared by the whole program.
 */
#include "tools/ToolSounds.h"

#include <utility>

namespace mk::ToolSounds {

namespace {
// A function-local static is built on first use, whatever the start-up order.
Player& Installed() {
  static Player player;
  return player;
}
}  // namespace

void Install(Player player) { Installed() = std::move(player); }

void Play(std::string_view name) {
  if (Player& p = Installed()) p(Kind::Effect, name, false);
}

void PlayBattle(std::string_view name, bool loop) {
  if (Player& p = Installed()) p(Kind::StepSound, name, loop);
}

}  // namespace mk::ToolSounds
