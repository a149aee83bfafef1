/*
 * Ties the music, sound and vibration managers to the names by which the content format finds
 * them.
 */
#include "audio/AudioManagerTypes.h"

#include "audio/MusicManager.h"
#include "audio/SoundManager.h"
#include "audio/VibrateManager.h"
#include "engine/content/Describe.h"

namespace mk {

void RegisterAudioManagerTypes() {
  RegisterComponent<MusicManager>("MusicManager");
  RegisterComponent<SoundManager>("SoundManager");
  RegisterComponent<VibrateManager>("VibrateManager");
}

}  // namespace mk
