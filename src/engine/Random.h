#pragma once
// Seedable random numbers for gameplay; tests seed it for repeatable runs.
#include <cstdint>
#include <random>

namespace mk {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Uniform in [min, max).
  static int Range(int min, int max);
  // Uniform in [min, max].
  static float Range(float min, float max);
  static float Value();
  static std::mt19937_64& Engine();
};

}  // namespace mk
