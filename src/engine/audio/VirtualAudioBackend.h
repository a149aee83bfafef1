#pragma once
// The backend without a device: headless runs and tests. It keeps only the
// clock every backend keeps, so what the game hears can be checked frame by
// frame through Playing().
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace mk {

struct VirtualVoice {
  VoiceId id = 0;
  AudioClipRef clip;
  std::string clipName;
  double position = 0;
  bool loop = false;
  float volume = 1;
  bool paused = false;
  bool oneShot = false;
};

class VirtualAudioBackend final : public IAudioBackend {
 public:
  std::string_view Name() const override { return "virtual"; }

  VoiceId Start(const VoiceStart& start) override;
  void Stop(VoiceId voice) override;
  void StopAll() override { voices_.clear(); }
  void SetPaused(VoiceId voice, bool paused) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void SetVolume(VoiceId voice, float volume) override;
  void Seek(VoiceId voice, double position) override;
  bool IsActive(VoiceId voice) const override { return Find(voice) != nullptr; }
  bool IsPaused(VoiceId voice) const override;
  double Position(VoiceId voice) const override;
  void Advance(double realDelta) override;

  // Active voices (paused ones included) in the order they started.
  const std::vector<VirtualVoice>& Playing() const { return voices_; }
  // The first active voice of a clip by name, or null.
  const VirtualVoice* Find(std::string_view clipName) const;
  const VirtualVoice* Find(VoiceId voice) const;

 private:
  VirtualVoice* Mutable(VoiceId voice);
  std::vector<VirtualVoice> voices_;
};

}  // namespace mk
