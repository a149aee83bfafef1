#pragma once
// A sound asset: its name, where it lives and how long it plays. Clips are
// immutable and shared; the sample data itself is the backend's business.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/Resources.h"

namespace mk {

class AudioClip;
// Clips are compared by identity: one path gives one clip for the program's life.
using AudioClipRef = std::shared_ptr<const AudioClip>;

class AudioClip {
  struct Private {};

 public:
  // A WAV or OGG file under content/ ("Resources/Sounds/Button.wav"), read
  // once and cached by path in the current engine (uncached without one;
  // main thread). A missing or unreadable file logs one "[Audio] " line with
  // its path and gives null, also on later calls.
  static AudioClipRef Load(const std::string& contentPath);
  // A clip with no file behind it, for tests: it plays silently on a device.
  static AudioClipRef Silent(std::string name, double lengthSeconds);
  // Forgets every clip the current engine cached (clips in use stay valid).
  static void ClearCache();

  AudioClip(Private, std::string name, std::string path, double length, int frequency, int channels,
            int64_t frames);

  // File name without extension: the name the game plays sounds by.
  const std::string& name() const { return name_; }
  // Under content/; empty for a silent clip.
  const std::string& path() const { return path_; }
  // Seconds of playback at the file's own rate.
  double length() const { return length_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }
  int64_t frames() const { return frames_; }
  // Clips in a folder named "Music" are streamed from their file rather than
  // decoded into memory (long tracks); one streamed clip sounds at a time,
  // others fall back to decoding.
  bool streamed() const { return streamed_; }

 private:
  std::string name_;
  std::string path_;
  double length_;
  int frequency_;
  int channels_;
  int64_t frames_;
  bool streamed_ = false;
};

template <>
struct ResourceType<AudioClip> {
  static constexpr std::array<std::string_view, 2> kExtensions{".wav", ".ogg"};
  static std::shared_ptr<const AudioClip> FromFile(const std::string& contentPath) { return AudioClip::Load(contentPath); }
};

}  // namespace mk
