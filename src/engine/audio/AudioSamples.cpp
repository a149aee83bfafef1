/*
 * Decodes a clip's whole file into interleaved floats. Decode picks a decoder by the lower-cased
 * extension; each decoder either returns complete samples or sets an error that Decode logs, so a
 * partly decoded stream is never handed out. The WAV path takes its layout from the shared header
 * reader and converts the raw bytes itself, while the Ogg path leaves conversion to vorbisfile.
 */
#include "engine/audio/AudioSamples.h"

#include <vorbis/vorbisfile.h>

#include <cctype>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>

#include "engine/FileIo.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/WavLayout.h"

namespace mk {

namespace {

std::optional<AudioSamples> DecodeOgg(const std::string& file, std::string& error) {
  OggVorbis_File vf;
  if (ov_fopen(file.c_str(), &vf) != 0) {
    error = "not a readable Ogg Vorbis stream";
    return std::nullopt;
  }
  AudioSamples out;
  vorbis_info* info = ov_info(&vf, -1);
  out.frequency = info ? static_cast<int>(info->rate) : 0;
  out.channels = info ? info->channels : 0;
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    // Returns frames per channel, at most 4096 here; 0 is the end and a negative value an error.
    // The buffers belong to vorbisfile and hold only until the next call, so they are copied at
    // once.
    long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n == 0) break;
    // A chained Ogg file may switch format between its streams. Interleaved samples with one
    // channel count cannot express that, so the whole decode fails.
    if (n < 0 || ov_info(&vf, -1)->channels != out.channels) {
      error = n < 0 ? "damaged Ogg Vorbis stream" : "Ogg Vorbis stream changes its channel count";
      ov_clear(&vf);
      return std::nullopt;
    }
    // vorbisfile gives one array per channel; stereo is stored as L0 R0 L1 R1.
    for (long i = 0; i < n; ++i)
      for (int c = 0; c < out.channels; ++c) out.samples.push_back(pcm[c][i]);
  }
  ov_clear(&vf);
  return out;
}

// Scales one integer sample to -1..1 by dividing by the magnitude of its most negative value, so
// -32768 gives exactly -1 and 32767 just under 1. The 2- and 4-byte cases copy with memcpy because
// p may be unaligned.
float PcmSample(const unsigned char* p, int bytes) {
  switch (bytes) {
    case 1: return (static_cast<float>(p[0]) - 128.f) / 128.f;  // 8-bit WAV is unsigned
    case 2: {
      int16_t v;
      std::memcpy(&v, p, 2);
      return static_cast<float>(v) / 32768.f;
    }
    case 3: {
      // The three bytes go into the top of the word so that the later shift right by 8 extends the
      // sign: 00 00 80 becomes -8388608, which scales to -1.
      int32_t v = static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 8 | static_cast<uint32_t>(p[1]) << 16 |
                                       static_cast<uint32_t>(p[2]) << 24);
      return static_cast<float>(v >> 8) / 8388608.f;
    }
    default: {
      int32_t v;
      std::memcpy(&v, p, 4);
      return static_cast<float>(static_cast<double>(v) / 2147483648.0);
    }
  }
}

std::optional<AudioSamples> DecodeWav(const std::string& file, std::string& error) {
  auto read = ReadTextFile(file);
  if (!read) {
    error = read.error().What();
    return std::nullopt;
  }
  const std::string& text = read.value();
  std::istringstream in(text, std::ios::binary);
  auto w = detail::ReadWavLayout(in, error);
  if (!w) return std::nullopt;
  using L = detail::WavLayout;
  const int bytes = w->bits / 8;
  const bool pcm = w->tag == L::kPcm && w->bits % 8 == 0 && bytes >= 1 && bytes <= 4;
  const bool isFloat = w->tag == L::kFloat && w->bits == 32;
  // The loop below steps by sample size alone, so frames must be packed without padding: 16-bit
  // stereo needs a block align of 4.
  if ((!pcm && !isFloat) || w->blockAlign != bytes * w->channels) {
    error = "samples in a WAV format that is not decoded here";
    return std::nullopt;
  }
  // The layout keeps the data inside the file; whole frames only.
  const auto* data = reinterpret_cast<const unsigned char*>(text.data()) + w->dataOffset;
  // With 1003 data bytes and a block align of 4, 1000 are used: 500 16-bit samples, or 250 stereo
  // frames.
  const uint64_t used = w->dataBytes - w->dataBytes % static_cast<uint64_t>(w->blockAlign);
  AudioSamples out{w->rate, w->channels, {}};
  out.samples.resize(static_cast<size_t>(used) / static_cast<size_t>(bytes));
  for (size_t i = 0; i < out.samples.size(); ++i) {
    const unsigned char* p = data + i * static_cast<size_t>(bytes);
    if (isFloat) std::memcpy(&out.samples[i], p, 4);
    else out.samples[i] = PcmSample(p, bytes);
  }
  return out;
}

}  // namespace

std::optional<AudioSamples> AudioSamples::Decode(const AudioClip& clip) {
  if (clip.path().empty()) {
    log::Error("[Audio] cannot decode clip " + clip.name() + ": it has no file");
    return std::nullopt;
  }
  const std::string file = Paths::ResolveContent(clip.path()).path;
  std::string ext = std::filesystem::path(clip.path()).extension().string();
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // This message stands when neither extension matches; otherwise the chosen decoder replaces it
  // on failure.
  std::string error = "not a WAV or OGG file";
  std::optional<AudioSamples> out;
  if (ext == ".ogg") out = DecodeOgg(file, error);
  else if (ext == ".wav") out = DecodeWav(file, error);
  if (!out) log::Error("[Audio] cannot decode clip " + clip.path() + ": " + error);
  return out;
}

}  // namespace mk
