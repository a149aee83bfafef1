/*
 * Walks the chunks of a RIFF WAVE stream and notes the format, the range of the samples and the
 * frame count of a fact chunk. Format and data are checked only after the walk, so they may come
 * in any order. The stream must be seekable and stand at its start.
 */
#include "engine/audio/detail/WavLayout.h"

#include <algorithm>
#include <cstring>
#include <istream>

namespace mk::detail {

// RIFF is little-endian, as is every machine the game runs on.
std::optional<WavLayout> ReadWavLayout(std::istream& in, std::string& error) {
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
  // Back to the first chunk, after the 4 + 4 + 4 = 12 bytes of the RIFF header.
  in.seekg(12);
  WavLayout w;
  uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t rate = 0, byteRate = 0, factFrames = 0;
  bool haveFormat = false, haveData = false;
  while (in.read(id, 4) && u32(size)) {
    const auto start = static_cast<uint64_t>(in.tellg());
    if (std::memcmp(id, "fmt ", 4) == 0 && size >= 16) {
      // The reads follow the field order of the chunk's first 16 bytes. A short read stops the
      // chain and leaves haveFormat false.
      haveFormat = u16(tag) && u16(channels) && u32(rate) && u32(byteRate) && u16(blockAlign) && u16(bits);
      uint16_t extra = 0, validBits = 0, subTag = 0;
      uint32_t mask = 0;
      // WAVE_FORMAT_EXTENSIBLE names the real format in its sub-format GUID.
      if (haveFormat && tag == 0xFFFE && size >= 40 && u16(extra) && u16(validBits) && u32(mask) && u16(subTag))
        tag = subTag;
    } else if (std::memcmp(id, "fact", 4) == 0 && size >= 4) {
      if (u32(factFrames)) w.factFrames = factFrames;
    } else if (std::memcmp(id, "data", 4) == 0) {
      haveData = true;
      w.dataOffset = start;
      // Writers that stream often leave the size unset or too large.
      w.dataBytes = std::min<uint64_t>(size, fileSize > start ? fileSize - start : 0);
    }
    // A short read leaves the stream failed, and seeking would then do nothing.
    in.clear();
    // Chunks are padded to an even size: one with 5 bytes starting at 20 is followed by the next
    // header at 26.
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
  w.tag = tag;
  w.channels = channels;
  w.rate = static_cast<int>(rate);
  w.blockAlign = blockAlign;
  w.bits = bits;
  return w;
}

}  // namespace mk::detail
