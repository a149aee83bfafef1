#include "engine/audio/AudioClip.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <sstream>
#include <unordered_map>

#include "engine/FileIo.h"
#include "engine/Log.h"
#include "engine/Paths.h"

namespace mk {

namespace {

struct Decoded {
  int frequency = 0;
  int channels = 0;
  int64_t frames = 0;
};

// Reads the RIFF chunks up to the sample count; nothing is decoded, so
// long tracks cost nothing and no audio device is needed. RIFF is
// little-endian, as is every machine the game runs on.
std::optional<Decoded> ReadWav(const std::string& file, std::string& error) {
  auto bytes = ReadTextFile(file);
  if (!bytes) {
    error = bytes.error().What();
    return std::nullopt;
  }
  std::istringstream in(std::move(bytes).value(), std::ios::binary);
  auto u16 = [&](uint16_t& v) { return static_cast<bool>(in.read(reinterpret_cast<char*>(&v), 2)); };
  auto u32 = [&](uint32_t& v) { return static_cast<bool>(in.read(reinterpret_cast<char*>(&v), 4)); };
  char id[4];
  uint32_t size = 0;
  if (!in.read(id, 4) || std::memcmp(id, "RIFF", 4) != 0 || !u32(size) || !in.read(id, 4) ||
      std::memcmp(id, "WAVE", 4) != 0) {
    error = "not a RIFF WAVE file";
    return std::nullopt;
  }
  in.seekg(0, std::ios::end);
  const auto fileSize = static_cast<uint64_t>(in.tellg());
  in.seekg(12);
  uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0, byteRate = 0, factFrames = 0;
  bool haveFormat = false, haveFact = false, haveData = false;
  uint64_t dataBytes = 0;
  while (in.read(id, 4) && u32(size)) {
    const auto start = static_cast<uint64_t>(in.tellg());
    if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16) {
      haveFormat = u16(tag) && u16(channels) && u32(rate) && u32(byteRate) && u16(blockAlign) && u16(bits);
      uint16_t extra = 0, validBits = 0, subTag = 0;
      uint32_t mask = 0;
      // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format GUID.
      if (haveFormat && tag == 0xFFFE && size >= 40 && u16(extra) && u16(validBits) && u32(mask) && u16(subTag))
        tag = subTag;
    } else if (std::memcmp(id, "fact", 4) == 0 && size >= 4) {
      haveFact = u32(factFrames);
    } else if (std::memcmp(id, "data", 4) == 0) {
      haveData = true;
      // Writers that stream often leave the size unset or too large.
      dataBytes = std::min<uint64_t>(size, fileSize > start ? fileSize - start : 0);
    }
    in.clear();
    in.seekg(static_cast<std::streamoff>(start + size + (size & 1)));
  }
  if (!haveFormat || channels == 0 || rate == 0 || blockAlign == 0) {
    error = "no usable format chunk";
    return std::nullopt;
  }
  if (!haveData) {
    error = "no data chunk";
    return std::nullopt;
  }
  constexpr uint16_t kPcm = 1, kFloat = 3, kALaw = 6, kMuLaw = 7;
  int64_t frames = 0;
  if (tag == kPcm || tag == kFloat || tag == kALaw || tag == kMuLaw) frames = static_cast<int64_t>(dataBytes / blockAlign);
  else if (haveFact) frames = factFrames;  // compressed (ADPCM): the fact chunk holds the count
  else {
    error = "compressed samples without a sample count";
    return std::nullopt;
  }
  return Decoded{static_cast<int>(rate), channels, frames};
}

// Ogg Vorbis keeps the exact sample count in its last page; vorbisfile reads
// it (and the headers) without decoding the stream.
std::optional<Decoded> ReadOgg(const std::string& file, std::string& error) {
  OggVorbis_File vf;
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

bool InMusicFolder(const std::string& path) {
  std::filesystem::path p(path);
  for (auto& part : p.parent_path())
    if (part == "Music") return true;
  return false;
}

struct Cache {
  std::mutex mutex;
  std::unordered_map<std::string, AudioClipRef> clips;  // null: failed, logged once
};
Cache& TheCache() {
  static Cache c;
  return c;
}

// Logs why a file gives no clip.
std::optional<Decoded> Read(const std::string& contentPath) {
  std::string file = Paths::Content(contentPath);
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
  std::string key = std::filesystem::path(contentPath).lexically_normal().generic_string();
  Cache& cache = TheCache();
  // Held while reading: clips are short to read, and a failure must be logged once.
  std::lock_guard lock(cache.mutex);
  if (auto it = cache.clips.find(key); it != cache.clips.end()) return it->second;
  AudioClipRef clip;
  if (auto d = Read(key)) {
    std::string name = std::filesystem::path(key).stem().string();
    double length = static_cast<double>(d->frames) / d->frequency;
    clip = std::make_shared<AudioClip>(Private{}, name, key, length, d->frequency, d->channels, d->frames);
  }
  cache.clips.emplace(key, clip);
  return clip;
}

AudioClipRef AudioClip::Silent(std::string name, double lengthSeconds) {
  constexpr int kRate = 44100;
  auto frames = static_cast<int64_t>(lengthSeconds * kRate + 0.5);
  return std::make_shared<AudioClip>(Private{}, std::move(name), "", lengthSeconds, kRate, 1, frames);
}

void AudioClip::ClearCache() {
  std::lock_guard lock(TheCache().mutex);
  TheCache().clips.clear();
}

}  // namespace mk
