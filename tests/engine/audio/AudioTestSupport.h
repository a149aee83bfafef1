#pragma once
// Shared set-up of the audio tests: a fresh virtual backend per test, and a
// scratch content folder in which tests write the exact WAV files they need.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Paths.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/VirtualAudioBackend.h"

namespace mk::test {

// A PCM (or, with bits 32 and floatingPoint, IEEE float) WAV of `frames` frames of a soft tone.
inline void WriteWav(const std::filesystem::path& file, int rate, int channels, int bits, uint32_t frames,
                     bool floatingPoint = false) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  uint32_t blockAlign = static_cast<uint32_t>(channels * bits / 8);
  uint32_t dataBytes = frames * blockAlign;
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(floatingPoint ? 3 : 1);
  u16(static_cast<uint16_t>(channels));
  u32(static_cast<uint32_t>(rate));
  u32(static_cast<uint32_t>(rate) * blockAlign);
  u16(static_cast<uint16_t>(blockAlign));
  u16(static_cast<uint16_t>(bits));
  out.write("data", 4);
  u32(dataBytes);
  std::vector<char> silence(dataBytes, bits == 8 ? static_cast<char>(0x80) : 0);
  out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// A scratch content folder for the length of one test.
class ScratchContent {
 public:
  ScratchContent() {
    Paths::SetContentDir(dir.string());
    AudioClip::ClearCache();
  }
  ~ScratchContent() {
    AudioClip::ClearCache();
    Paths::SetContentDir("");
  }
  void Write(const std::string& rel, const std::string& bytes) const {
    std::filesystem::create_directories((dir / rel).parent_path());
    std::ofstream(dir / rel, std::ios::binary) << bytes;
  }
  // A file of the repository's own content, copied in.
  void Copy(const std::string& fromContent, const std::string& rel) const {
    std::filesystem::create_directories((dir / rel).parent_path());
    std::filesystem::copy_file(SourceDir() / "content" / fromContent, dir / rel);
  }

  TempDir temp;
  std::filesystem::path dir{temp.path};
};

class AudioTest : public EngineTest {
 protected:
  void SetUp() override { Audio::Init(true); }

  VirtualAudioBackend& virt() { return *Audio::Virtual(); }
  AudioSource* Source(const char* name = "Player") { return Create(name)->AddComponent<AudioSource>(); }
};

}  // namespace mk::test
