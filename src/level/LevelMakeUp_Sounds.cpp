// The step sounds: what the current step's kind plays in each state, from
// StepSoundTable, through the sound-effects manager by name. Nothing plays
// while the level is set up or replayed.
#include <algorithm>

#include "audio/SoundManager.h"
#include "engine/tween/Tweens.h"
#include "level/LevelMakeUp.h"
#include "level/StepSoundTable.h"

namespace mk {

namespace {
void RunCue(const StepSoundCue& cue) {
  switch (cue.op) {
    case StepSoundCue::Op::Play: SoundManager::PlayBattle(cue.name, false); break;
    case StepSoundCue::Op::Loop: SoundManager::PlayBattle(cue.name, true); break;
    case StepSoundCue::Op::Stop: SoundManager::StopBattle(cue.name); break;
  }
}
}  // namespace

void LevelMakeUp::HandleSound(GameState state, int type) {
  if (isSetup) return;
  const MakeupStepData* step = CurrentRecord();
  if (!step) return;
  const MakeupStep kind = step->makeupStep;
  for (const StepSoundCue& cue : StepSoundTable()) {
    if (cue.state != state) continue;
    if (cue.whileAhead) {
      // The crawling goes on while the tweezers step is current or still to come.
      bool ahead = false;
      for (size_t i = static_cast<size_t>(std::max(currentStep, 0)); i < stepDatas.size() && !ahead; ++i)
        ahead = std::find(cue.kinds.begin(), cue.kinds.end(), stepDatas[i].makeupStep) != cue.kinds.end();
      if (ahead) RunCue(cue);
      continue;
    }
    if (std::find(cue.kinds.begin(), cue.kinds.end(), kind) == cue.kinds.end()) continue;
    if (cue.type >= 0 && cue.type != type) continue;
    if (cue.at <= 0) {
      RunCue(cue);
    } else {
      // A series runs on its own real-time timers: neither the step nor the level cuts it short.
      const StepSoundCue* c = &cue;
      Tweens::DelayedCall(cue.at, [c] { RunCue(*c); }, true);
    }
  }
}

void LevelMakeUp::StopStepSounds() { SoundManager::StopBattle(); }

}  // namespace mk
