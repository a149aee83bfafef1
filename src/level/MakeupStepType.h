#pragma once
// How the player performs a step, and the level controller's state. The
// names are also text: content files may write them, and the state names
// appear in the refused-transition warning.
#include <cstdint>
#include <string>

namespace mk {

enum class MakeupStepType : int32_t { DRAG = 0, ERASE = 1, RESTORE = 2, AUTO = 3, DRAW = 4, CURL = 5 };

enum class GameState : int32_t { NONE = 0, INTRO = 1, IDLE = 2, ACTION = 3, FINAL = 4, PAUSE = 5 };

// The value's name; a number outside the table is written as its digits.
std::string MakeupStepTypeName(MakeupStepType type);
std::string GameStateName(GameState state);

}  // namespace mk
