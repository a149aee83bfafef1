#pragma once
namespace mk {
// Registers the music, sound and vibration managers with the content format.
void RegisterAudioManagerTypes();
}  // namespace mk
