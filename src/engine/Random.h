#pragma once
// Seedable random numbers for gameplay; tests seed it for repeatable runs.
// Each engine has its own generator, seeded afresh when the engine starts;
// without an engine (tools) the calling thread has one.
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
