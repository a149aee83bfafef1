#pragma once
// Which backend plays sound, chosen once at start-up by the app (and by
// tests with Audio::Init(true)). Main thread only.
#include "engine/audio/AudioBackend.h"

namespace mk {

class VirtualAudioBackend;

namespace Audio {

// `headless`, or an audio device that does not open, gives the virtual
// backend (the reason is logged); otherwise SDL_mixer on the default device.
// Calling it again replaces the backend: every voice of the old one ends.
void Init(bool headless);
// Closes the device. Call after the last engine is gone.
void Shutdown();
// The installed backend; the virtual one when Init has not been called.
IAudioBackend& Backend();
// The installed backend when it is the virtual one, else null; for tests.
VirtualAudioBackend* Virtual();

}  // namespace Audio
}  // namespace mk
