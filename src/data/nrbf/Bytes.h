#pragma once
// The format's numbers are little-endian; these read them from bytes whose
// length the caller has already checked.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace mk::nrbf {

inline uint32_t LoadLittle32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  if constexpr (std::endian::native == std::endian::big) v = __builtin_bswap32(v);
  return v;
}

// `n` bytes (at most 8) as an unsigned number.
inline uint64_t LoadLittle(const uint8_t* p, size_t n) {
  uint64_t v = 0;
  for (size_t k = 0; k < n; ++k) v |= uint64_t(p[k]) << (8 * k);
  return v;
}

}  // namespace mk::nrbf
