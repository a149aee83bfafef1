#pragma once
// What plays sound: voices, each one clip playing from a position, owned by
// the audio sources that started them. Every backend keeps the same clock:
// positions advance with real frame time (not the game's time scale), a
// clip that does not loop ends after its length, a looping one wraps.
#include <cstdint>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace mk {

// 0 is no voice; ids are never reused, so a stale id just reads as ended.
using VoiceId = uint64_t;

struct VoiceStart {
  AudioClipRef clip;
  double position = 0;  // seconds into the clip
  bool loop = false;
  float volume = 1;  // 0..1
  bool oneShot = false;
};

class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;
  virtual std::string_view Name() const = 0;

  // 0 without a clip. The position is clamped into the clip.
  virtual VoiceId Start(const VoiceStart& start) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void StopAll() = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void Seek(VoiceId voice, double position) = 0;

  // False once the voice has ended or been stopped (also for unknown ids).
  virtual bool IsActive(VoiceId voice) const = 0;
  virtual bool IsPaused(VoiceId voice) const = 0;
  // Seconds into the clip; 0 for a voice that is not active.
  virtual double Position(VoiceId voice) const = 0;

  // Called once a frame by the audio system with the real time since the last frame.
  virtual void Advance(double realDelta) = 0;
};

}  // namespace mk
