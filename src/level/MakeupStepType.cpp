/*
 * Turns step types and controller states into text with one switch each, falling back to the
 * number for a value that has no case.
 */
#include "level/MakeupStepType.h"

namespace mk {

std::string MakeupStepTypeName(MakeupStepType type) {
  switch (type) {
    case MakeupStepType::DRAG: return "DRAG";
    case MakeupStepType::ERASE: return "ERASE";
    case MakeupStepType::RESTORE: return "RESTORE";
    case MakeupStepType::AUTO: return "AUTO";
    case MakeupStepType::DRAW: return "DRAW";
    case MakeupStepType::CURL: return "CURL";
  }
  // Reached only by a value with no case, such as one cast from a number: 9 gives "9".
  return std::to_string(static_cast<int32_t>(type));
}

std::string GameStateName(GameState state) {
  switch (state) {
    case GameState::NONE: return "NONE";
    case GameState::INTRO: return "INTRO";
    case GameState::IDLE: return "IDLE";
    case GameState::ACTION: return "ACTION";
    case GameState::FINAL: return "FINAL";
    case GameState::PAUSE: return "PAUSE";
  }
  return std::to_string(static_cast<int32_t>(state));
}

}  // namespace mk
