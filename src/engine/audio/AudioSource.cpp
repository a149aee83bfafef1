/*
 * Drives one main voice and a list of one-shot voices on the audio backend. While a main voice
 * exists, the backend holds its position; position_ matters only without one, as the starting
 * point for the next Play. Play, Pause, SetTime and Stop act on the backend directly, and Sync
 * then runs each frame to push field changes and forget voices that have ended. Enabling registers
 * the source for that frame step, disabling stops and unregisters it.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Log.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClipField.h"
#include "engine/audio/detail/AudioSystem.h"
#include "engine/content/Describe.h"

namespace mk {

using detail::AudioSystem;

void AudioSource::Describe(Fields<AudioSource>& f) {
  f.Field("clip", &AudioSource::clip)
      .Field("loop", &AudioSource::loop)
      .Field("volume", &AudioSource::volume)
      .Field("pitch", &AudioSource::pitch)
      .Field("mute", &AudioSource::mute)
      .Field("playOnAwake", &AudioSource::playOnAwake);
}

AudioSource::~AudioSource() {
  // Destroyed without OnDisable only when a template store or an engine
  // teardown frees it; its voices must not outlive it either way.
  if (IAudioBackend* b = AudioSystem::BackendIfAny()) {
    if (voice_) b->Stop(voice_);
    for (auto& s : oneShots_) b->Stop(s.voice);
  }
  // Its entry in the engine's list reads as gone by itself.
}

void AudioSource::OnEnable() {
  AudioSystem::Register(*this);
  if (playOnAwake && clip) Play();
}

// Stopping also rewinds, so a source that is disabled and enabled again does not resume where it
// was.
void AudioSource::OnDisable() {
  Stop();
  AudioSystem::Unregister(*this);
}

float AudioSource::EffectiveVolume() const { return mute ? 0.f : std::clamp(volume, 0.f, 1.f); }

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  log::Warn(std::string("[Audio] ") + what + " on the inactive AudioSource of " + gameObject().Path());
  return false;
}

void AudioSource::Play() {
  if (!clip) {
    log::Warn("[Audio] Play without a clip on " + gameObject().Path());
    return;
  }
  if (!CanPlay("Play")) return;
  // Makes this scene's engine the one whose frames advance the backend, so it must come before the
  // voice starts.
  if (Engine* e = gameObject().scene().engine()) AudioSystem::AttachTo(*e);
  IAudioBackend& b = Audio::Backend();
  for (auto& s : oneShots_) b.SetPaused(s.voice, false);
  if (voice_ && b.IsActive(voice_) && voiceClip_ == clip) {
    // Already there: starting again at the same position would only click.
    b.SetPaused(voice_, false);
    b.SetLoop(voice_, loop);
    b.SetVolume(voice_, EffectiveVolume());
    return;
  }
  // A voice left from another clip means starting at 0. Otherwise time() gives the position set by
  // SetTime, or 0 if the old voice has ended.
  double start = voice_ && voiceClip_ != clip ? 0 : time();
  if (voice_) b.Stop(voice_);
  voice_ = b.Start({clip, start, loop, EffectiveVolume(), false});
  // If the backend refuses to start, no voice and no clip are recorded, so the source reads as
  // stopped.
  voiceClip_ = voice_ ? clip : nullptr;
  position_ = 0;
}

void AudioSource::Pause() {
  IAudioBackend* b = AudioSystem::BackendIfAny();
  if (!b) return;
  if (b->IsActive(voice_)) b->SetPaused(voice_, true);
  for (auto& s : oneShots_) b->SetPaused(s.voice, true);
}

void AudioSource::UnPause() {
  IAudioBackend* b = AudioSystem::BackendIfAny();
  if (!b) return;
  if (b->IsActive(voice_)) b->SetPaused(voice_, false);
  for (auto& s : oneShots_) b->SetPaused(s.voice, false);
}

// The state is reset even without a backend, so the source never keeps ids of voices from a
// backend that was shut down.
void AudioSource::Stop() {
  if (IAudioBackend* b = AudioSystem::BackendIfAny()) {
    if (voice_) b->Stop(voice_);
    for (auto& s : oneShots_) b->Stop(s.voice);
  }
  voice_ = 0;
  voiceClip_ = nullptr;
  position_ = 0;
  oneShots_.clear();
}

void AudioSource::PlayOneShot(const AudioClipRef& oneShot, float volumeScale) {
  if (!oneShot) {
    log::Warn("[Audio] PlayOneShot without a clip on " + gameObject().Path());
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  if (Engine* e = gameObject().scene().engine()) AudioSystem::AttachTo(*e);
  IAudioBackend& b = Audio::Backend();
  // Finished one-shots are dropped here as well as in Sync, so many calls within one frame do not
  // pile up dead entries.
  std::erase_if(oneShots_, [&b](const OneShot& s) { return !b.IsActive(s.voice); });
  // The scale is kept with the voice because Sync recomputes the volume each frame: volume 0.5
  // with scale 0.8 plays at 0.4, and at 0.8 once volume is raised to 1.
  if (VoiceId v = b.Start({oneShot, 0, false, EffectiveVolume() * volumeScale, true})) oneShots_.push_back({v, volumeScale});
}

bool AudioSource::isPlaying() const {
  IAudioBackend* b = AudioSystem::BackendIfAny();
  if (!b) return false;
  auto sounding = [b](VoiceId v) { return b->IsActive(v) && !b->IsPaused(v); };
  if (sounding(voice_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& s) { return sounding(s.voice); });
}

double AudioSource::time() const {
  if (!voice_) return position_;
  IAudioBackend* b = AudioSystem::BackendIfAny();
  // A voice that is gone has ended: a finished clip rewinds to its start.
  return b && b->IsActive(voice_) ? b->Position(voice_) : 0;
}

// Negative times become 0 and times past the end become the clip's length: 5 on a 3-second clip
// gives 3. Without a clip there is no upper limit.
void AudioSource::SetTime(double seconds) {
  seconds = std::max(seconds, 0.0);
  if (clip) seconds = std::min(seconds, clip->length());
  IAudioBackend* b = AudioSystem::BackendIfAny();
  if (voice_ && b && b->IsActive(voice_) && voiceClip_ == clip) {
    b->Seek(voice_, seconds);
    return;
  }
  // The voice has ended or plays another clip, so it is dropped; otherwise time() would ask it
  // instead of returning position_.
  if (voice_ && b) b->Stop(voice_);
  voice_ = 0;
  voiceClip_ = nullptr;
  position_ = seconds;
}

void AudioSource::Sync(IAudioBackend& b) {
  if (voice_) {
    // Read before the Stop below, so a clip swapped during playback and a voice that ran out both
    // end in the same reset.
    bool ended = !b.IsActive(voice_);
    if (!ended && voiceClip_ != clip) b.Stop(voice_);
    if (ended || voiceClip_ != clip) {
      voice_ = 0;
      voiceClip_ = nullptr;
      position_ = 0;
    } else {
      b.SetLoop(voice_, loop);
      b.SetVolume(voice_, EffectiveVolume());
    }
  }
  std::erase_if(oneShots_, [&b](const OneShot& s) { return !b.IsActive(s.voice); });
  // Runs after the erase, so only voices still active are updated.
  for (auto& s : oneShots_) b.SetVolume(s.voice, EffectiveVolume() * s.scale);
}

}  // namespace mk
