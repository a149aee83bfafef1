// The step sounds. The table of what each kind plays in each state is
// StepSoundTable; playing it through the sound-effects manager comes with
// the sounds' chapter. Whatever plays, nothing does while the level is set
// up or replayed.
#include "level/LevelMakeUp.h"

namespace mk {

void LevelMakeUp::HandleSound(GameState state, int type) {
  if (isSetup) return;
  (void)state;
  (void)type;
}

void LevelMakeUp::StopStepSounds() {}

}  // namespace mk
