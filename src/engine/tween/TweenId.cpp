#include "engine/tween/TweenId.h"

namespace mk {

uint64_t TweenId::OfName(std::string_view name) {
  uint64_t h = 14695981039346656037ull;  // FNV-1a
  for (unsigned char c : name) h = (h ^ c) * 1099511628211ull;
  return h;
}

// Numbers are scrambled with a different recipe than names so that the number
// 5 and a name that happens to hash to 5 stay apart.
uint64_t TweenId::OfNumber(int64_t number) {
  uint64_t z = static_cast<uint64_t>(number) + 0x9e3779b97f4a7c15ull;  // splitmix64
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
  return z ^ (z >> 31);
}

}  // namespace mk
