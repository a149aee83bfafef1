#pragma once
// What each kind of step plays, and when: the one list of the step sounds'
// names. The level plays it through the sound-effects manager; `makeover
// validate` checks that every name a level can play has a sound file.
#include <string>
#include <vector>

#include "data/MakeupStep.h"
#include "level/MakeupStepType.h"

namespace mk {

struct StepSoundCue {
  enum class Op { Play, Loop, Stop };

  GameState state = GameState::NONE;  // INTRO, IDLE, ACTION or FINAL
  std::vector<MakeupStep> kinds;      // the current step's kind
  int type = -1;                      // ACTION: the acted-on area's soundType; -1 any
  Op op = Op::Play;
  std::string name;
  float at = 0;  // seconds (real time) after the call
  // IDLE of every step while a step of `kinds` is current or still to come,
  // rather than only steps of those kinds.
  bool whileAhead = false;
};

// Every row, in table order.
const std::vector<StepSoundCue>& StepSoundTable();

// Sounds the level plays outside the table, whatever its steps.
extern const char* const kWinSound;      // the win jingle
extern const char* const kToolFallSound; // a tool dropping in
extern const char* const kLensSound;     // a contact lens handed over
extern const char* const kDrawSound;     // a stroke growing
extern const char* const kCurlSound;     // a page being peeled

}  // namespace mk
