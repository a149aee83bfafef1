// Replaces the global operator new of the test executable by a counting one.
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Atomic because any thread may allocate. Relaxed order is enough for a bare total, and constant
// initialisation makes it usable by allocations during static start-up.
std::atomic<uint64_t> allocations{0};

// Returns null on failure and leaves the reaction to the caller: the throwing forms raise
// bad_alloc, the nothrow forms pass the null on.
void* Allocate(std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, which would look like a failure, so an empty request asks for one
  // byte.
  return std::malloc(size ? size : 1);
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  const auto a = static_cast<std::size_t>(align);
  // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 20 bytes at
  // 16 become 32.
  return std::aligned_alloc(a, (size + a - 1) / a * a);
}

// Out of line: GCC, seeing free() inlined into operator delete, would take it
// for a mismatch with operator new.
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }

}  // namespace

namespace mk::test {
uint64_t AllocationCount() { return allocations.load(std::memory_order_relaxed); }
}  // namespace mk::test

void* operator new(std::size_t size) {
  if (void* p = Allocate(size)) return p;
  throw std::bad_alloc();
}
// Forwards to the single-object form, so an array allocation is counted once.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new(std::size_t size, std::align_val_t align) {
  if (void* p = AllocateAligned(size, align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
// Memory from aligned_alloc is also released by free, so the aligned forms need no separate path.
void operator delete(void* p, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { Release(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { Release(p); }
