#include "engine/Random.h"

namespace mk {

std::mt19937_64& Random::Engine() {
  static std::mt19937_64 gen{std::random_device{}()};
  return gen;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(Engine());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  return std::uniform_real_distribution<float>(min, max)(Engine());
}

float Random::Value() { return Range(0.f, 1.f); }

}  // namespace mk
