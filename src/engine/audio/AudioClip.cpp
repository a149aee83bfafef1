/*
 * Builds clip descriptions from audio files by reading only their headers and sample counts. Load
 * normalises the path, looks in the current engine's cache, and on a miss has Read resolve the
 * file and pick the WAV or Ogg reader by extension. The readers return a reason through their
 * error string and Read logs it, so a failure is reported in one place. Failures are cached as
 * null beside the good clips.
 */
#include "engine/audio/AudioClip.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "engine/Engine.h"
#include "engine/FileIo.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/audio/detail/WavLayout.h"

namespace mk {

namespace {

// What a header yields. A frame is one sample for every channel, so length in seconds is frames /
// frequency whatever the channel count.
struct Decoded {
  int frequency = 0;
  int channels = 0;
  int64_t frames = 0;
};

// Reads the RIFF chunks up to the sample count; nothing is decoded, so
// long tracks cost nothing and no audio device is needed.
std::optional<Decoded> ReadWav(const std::string& file, std::string& error) {
  auto bytes = ReadTextFile(file);
  if (!bytes) {
    error = bytes.error().What();
    return std::nullopt;
  }
  std::istringstream in(std::move(bytes).value(), std::ios::binary);
  auto w = detail::ReadWavLayout(in, error);
  if (!w) return std::nullopt;
  using L = detail::WavLayout;
  int64_t frames = 0;
  // These formats have a fixed size per frame, so the count is a division: 176400 data bytes with
  // a block align of 4 give 44100 frames, and a partial frame at the end is dropped.
  if (w->tag == L::kPcm || w->tag == L::kFloat || w->tag == L::kALaw || w->tag == L::kMuLaw)
    frames = static_cast<int64_t>(w->dataBytes / static_cast<uint64_t>(w->blockAlign));
  else if (w->factFrames) frames = *w->factFrames;  // compressed (ADPCM): the fact chunk holds the count
  else {
    error = "compressed samples without a sample count";
    return std::nullopt;
  }
  return Decoded{w->rate, w->channels, frames};
}

// Ogg Vorbis keeps the exact sample count in its last page; vorbisfile reads
// it (and the headers) without decoding the stream.
std::optional<Decoded> ReadOgg(const std::string& file, std::string& error) {
  OggVorbis_File vf;
  // A failed open leaves nothing to release; after a successful one, every path must reach
  // ov_clear, which also closes the file.
  if (int rc = ov_fopen(file.c_str(), &vf); rc != 0) {
    error = rc == OV_ENOTVORBIS ? "not an Ogg Vorbis stream" : "unreadable Ogg Vorbis stream";
    return std::nullopt;
  }
  std::optional<Decoded> out;
  vorbis_info* info = ov_info(&vf, -1);
  ogg_int64_t frames = ov_pcm_total(&vf, -1);
  if (!info || info->rate <= 0 || frames < 0) error = "Ogg Vorbis stream without a length";
  else out = Decoded{static_cast<int>(info->rate), info->channels, static_cast<int64_t>(frames)};
  ov_clear(&vf);
  return out;
}

// Looks at the folders only and compares case-sensitively: "Resources/Music/Theme.ogg" matches,
// "Resources/Sounds/Music.ogg" does not.
bool InMusicFolder(const std::string& path) {
  std::filesystem::path p(path);
  for (auto& part : p.parent_path())
    if (part == "Music") return true;
  return false;
}

struct ClipCache : EngineModule {
  std::unordered_map<std::string, AudioClipRef> clips;  // null: failed, logged once
};

// Logs why a file gives no clip.
std::optional<Decoded> Read(const std::string& contentPath) {
  Paths::ContentFile resolved = Paths::ResolveContent(contentPath);
  if (!resolved) {
    log::Error("[Audio] clip " + contentPath + " " + resolved.error);
    return std::nullopt;
  }
  const std::string& file = resolved.path;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    log::Error("[Audio] missing clip " + contentPath);
    return std::nullopt;
  }
  std::string ext = std::filesystem::path(contentPath).extension().string();
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::string error;
  std::optional<Decoded> d;
  if (ext == ".wav") d = ReadWav(file, error);
  else if (ext == ".ogg") d = ReadOgg(file, error);
  else error = "not a WAV or OGG file";
  if (!d) log::Error("[Audio] cannot read clip " + contentPath + ": " + error);
  return d;
}

}  // namespace

// streamed_ is computed from path_, not from the moved-out parameter; this relies on path_ being
// declared before streamed_ in the class.
AudioClip::AudioClip(Private, std::string name, std::string path, double length, int frequency, int channels,
                     int64_t frames)
    : name_(std::move(name)),
      path_(std::move(path)),
      length_(length),
      frequency_(frequency),
      channels_(channels),
      frames_(frames),
      streamed_(InMusicFolder(path_)) {}

AudioClipRef AudioClip::Load(const std::string& contentPath) {
  // Spellings of one path share an entry: "Resources/Sounds/../Sounds/Button.wav" becomes
  // "Resources/Sounds/Button.wav". This is done on the text alone, without touching the disk.
  std::string key = std::filesystem::path(contentPath).lexically_normal().generic_string();
  ClipCache* cache = Engine::CurrentModule<ClipCache>();
  // A null found here is returned too, so a failed file is not tried again until ClearCache.
  if (cache)
    if (auto it = cache->clips.find(key); it != cache->clips.end()) return it->second;
  AudioClipRef clip;
  if (auto d = Read(key)) {
    std::string name = std::filesystem::path(key).stem().string();
    double length = static_cast<double>(d->frames) / d->frequency;
    clip = std::make_shared<AudioClip>(Private{}, name, key, length, d->frequency, d->channels, d->frames);
  }
  if (cache) cache->clips.emplace(key, clip);
  return clip;
}

AudioClipRef AudioClip::Silent(std::string name, double lengthSeconds) {
  constexpr int kRate = 44100;
  // Adding 0.5 before the truncating cast rounds to the nearest frame.
  auto frames = static_cast<int64_t>(lengthSeconds * kRate + 0.5);
  return std::make_shared<AudioClip>(Private{}, std::move(name), "", lengthSeconds, kRate, 1, frames);
}

void AudioClip::ClearCache() {
  if (ClipCache* cache = Engine::FindCurrentModule<ClipCache>()) cache->clips.clear();
}

}  // namespace mk
