/*
 * Makes AudioSource available as a component under the type name "AudioSource".
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioClipField.h"
#include "engine/audio/AudioSource.h"

namespace mk {

void RegisterAudioTypes() { RegisterComponent<AudioSource>("AudioSource"); }

}  // namespace mk
