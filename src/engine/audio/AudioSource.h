#pragma once
// An audio player on a scene object: one clip played from its current
// position, paused, resumed or stopped, plus any number of overlapping
// one-shots. Field changes (volume, mute, loop) reach the sound at the
// start of the next frame; playback control acts at once.
#include <vector>

#include "engine/Component.h"
#include "engine/audio/AudioBackend.h"
#include "engine/content/Fields.h"

namespace mk {

namespace detail {
struct AudioSystem;
}

class AudioSource : public Component {
 public:
  // Assigning another clip while one plays stops the player (position 0).
  AudioClipRef clip;
  bool loop = false;
  float volume = 1;  // 0..1, also scales the one-shots
  // Kept for content and tweens; playback speed stays 1 (the mixer does not resample).
  float pitch = 1;
  bool mute = false;
  // Plays the clip each time the component becomes active.
  bool playOnAwake = false;

  ~AudioSource() override;

  // Plays the clip from the current position: where Pause or SetTime left
  // it, 0 after Stop or after a clip that does not loop has ended. Resumes
  // paused one-shots too. Logs and does nothing without a clip or while inactive.
  void Play();
  // Pauses the clip and the one-shots, keeping their positions.
  void Pause();
  // Resumes what Pause paused.
  void UnPause();
  // Stops the clip and every one-shot; the position goes back to 0.
  void Stop();
  // Plays `clip` once from its start at volume × volumeScale, alongside
  // whatever else this player plays. The player's clip is not changed.
  void PlayOneShot(const AudioClipRef& oneShot, float volumeScale = 1);

  // Whether the clip or a one-shot is sounding (paused ones do not count).
  bool isPlaying() const;
  // Seconds into the clip.
  double time() const;
  // Moves the clip's position (clamped into the clip); a playing clip jumps there.
  void SetTime(double seconds);

  static void Describe(Fields<AudioSource>& f);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct detail::AudioSystem;
  struct OneShot {
    VoiceId voice;
    float scale;
  };
  float EffectiveVolume() const;
  bool CanPlay(const char* what) const;
  // Once a frame, before the backend's clock advances.
  void Sync(IAudioBackend& backend);

  VoiceId voice_ = 0;
  AudioClipRef voiceClip_;  // the clip voice_ plays
  double position_ = 0;     // while no voice plays the clip
  std::vector<OneShot> oneShots_;
};

}  // namespace mk
