#pragma once
// Helpers shared by the save-file tests: fixture files and a raw byte
// builder for inputs the encoder would never write.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "TestSupport.h"

namespace mk::test {

// Tests reading these start with MK_REQUIRE_SHARED_FIXTURES().
inline std::filesystem::path SaveFixtureDir() { return SharedFixtures() / "save"; }

inline std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Little-endian bytes, one field at a time.
class Bytes {
 public:
  Bytes& U8(uint8_t v) {
    b_.push_back(v);
    return *this;
  }
  Bytes& I32(int32_t v) {
    for (int k = 0; k < 4; ++k) b_.push_back(uint8_t(uint32_t(v) >> (8 * k)));
    return *this;
  }
  Bytes& I64(int64_t v) {
    for (int k = 0; k < 8; ++k) b_.push_back(uint8_t(uint64_t(v) >> (8 * k)));
    return *this;
  }
  // A length-prefixed string with a 7-bit variable length.
  Bytes& Str(std::string_view s) {
    uint32_t n = uint32_t(s.size());
    do {
      b_.push_back(uint8_t((n & 0x7f) | (n > 0x7f ? 0x80 : 0)));
      n >>= 7;
    } while (n);
    b_.insert(b_.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& Raw(std::initializer_list<uint8_t> bytes) {
    b_.insert(b_.end(), bytes);
    return *this;
  }
  Bytes& Append(const std::vector<uint8_t>& bytes) {
    b_.insert(b_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  // SerializationHeader with the given root, version 1.0.
  Bytes& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
  Bytes& Library(int32_t id = 2, std::string_view name = "Lib") { return U8(12).I32(id).Str(name); }
  Bytes& End() { return U8(11); }

  const std::vector<uint8_t>& bytes() const { return b_; }
  operator const std::vector<uint8_t>&() const { return b_; }

 private:
  std::vector<uint8_t> b_;
};

}  // namespace mk::test
