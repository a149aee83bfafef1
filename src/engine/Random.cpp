/*
 * Draws from the current engine's generator, or the thread's own without an engine; Seed restarts
 * whichever of them the caller gets.
 */
#include "engine/Random.h"

#include "engine/Engine.h"

namespace mk {

namespace {
struct Generator : EngineModule {
  std::mt19937_64 gen{std::random_device{}()};
};
}  // namespace

std::mt19937_64& Random::Engine() {
  if (Generator* g = mk::Engine::CurrentModule<Generator>()) return g->gen;
  thread_local std::mt19937_64 outside{std::random_device{}()};
  return outside;
}

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // This distribution includes both ends, hence max - 1: Range(0, 3) gives 0, 1 or 2.
  return std::uniform_int_distribution<int>(min, max - 1)(Engine());
}

float Random::Range(float min, float max) {
  if (max <= min) return min;
  return std::uniform_real_distribution<float>(min, max)(Engine());
}

float Random::Value() { return Range(0.f, 1.f); }

}  // namespace mk
