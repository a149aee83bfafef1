#pragma once
// A clip's sound decoded whole into memory, for checking the shipped sounds
// and for tools; playback never needs it (the backend decodes on its own).
#include <cstdint>
#include <optional>
#include <vector>

namespace mk {

class AudioClip;

struct AudioSamples {
  int frequency = 0;
  int channels = 0;
  std::vector<float> samples;  // interleaved, -1..1

  int64_t frames() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }

  // Decodes the file behind `clip`: Ogg Vorbis, or WAV holding 8/16/24/32-bit
  // PCM or 32-bit float. Null, with one "[Audio] " line naming the file, when
  // it cannot (a silent clip, a compressed WAV, a damaged stream).
  static std::optional<AudioSamples> Decode(const AudioClip& clip);
};

}  // namespace mk
