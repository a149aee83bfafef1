#pragma once
// Where the samples of a RIFF WAVE file are and how they are laid out, read
// from its chunks without touching the samples; shared by the clip loader
// (lengths) and the sample decoder.
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

namespace mk::detail {

struct WavLayout {
  static constexpr uint16_t kPcm = 1, kFloat = 3, kALaw = 6, kMuLaw = 7;

  uint16_t tag = 0;  // format tag; WAVE_FORMAT_EXTENSIBLE resolved to its sub-format
  int channels = 0;
  int rate = 0;
  int blockAlign = 0;
  int bits = 0;
  uint64_t dataOffset = 0;  // from the start of the file
  uint64_t dataBytes = 0;   // clamped to what the file holds
  std::optional<uint32_t> factFrames;
};

// Null with `error` set when the file is no RIFF WAVE, has no usable format
// chunk or no data chunk.
std::optional<WavLayout> ReadWavLayout(std::istream& in, std::string& error);

}  // namespace mk::detail
