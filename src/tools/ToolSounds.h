#pragma once
// The sound effects the tools ask for, by name. The game's sound-effects
// manager installs the player at start-up; until one is installed requests
// are dropped. Tests install a recorder.
#include <functional>
#include <string_view>

namespace mk::ToolSounds {

enum class Kind { Effect, StepSound };
// `loop` only for step sounds; a step sound still playing is not restarted.
using Player = std::function<void(Kind kind, std::string_view name, bool loop)>;

// Replaces the player; an empty one drops requests again.
void Install(Player player);
// A one-shot effect ("item_tren_troi_roi_xuong").
void Play(std::string_view name);
// A step sound ("tieng_ve").
void PlayBattle(std::string_view name, bool loop);

}  // namespace mk::ToolSounds
