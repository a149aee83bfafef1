#pragma once
namespace mk {
// Registers the audio component types with the content format.
void RegisterAudioTypes();
}  // namespace mk
