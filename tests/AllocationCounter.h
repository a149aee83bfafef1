#pragma once
// Counts heap allocations made through operator new in this test executable
// (link AllocationCounter.cpp into it). Read it around the code under test.
#include <cstdint>

namespace mk::test {
uint64_t AllocationCount();
}  // namespace mk::test
