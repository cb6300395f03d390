// Every global allocation function of the program ends here and is counted.

#include "alloc_count.h"

#include <cstdlib>
#include <new>

namespace {

// A plain integer without locking, so the count is exact only while one thread allocates. It is
// constant-initialised, so allocations made by other files' static initialisers are counted too.
std::uint64_t gAllocations = 0;

void* Allocate(std::size_t size) {
  ++gAllocations;
  // malloc may return null for zero bytes, which the check below would take for exhausted memory.
  if (size == 0) size = 1;
  void* p = std::malloc(size);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  ++gAllocations;
  const std::size_t a = static_cast<std::size_t>(align);
  // aligned_alloc is given a multiple of the alignment: 40 bytes at alignment 32 become (40 + 31)
  // / 32 * 32 = 64.
  void* p = std::aligned_alloc(a, (size + a - 1) / a * a);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}

}  // namespace

namespace bench {

std::uint64_t AllocationCount() { return gAllocations; }

}  // namespace bench

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// Counts for itself instead of calling Allocate, which throws; here failure comes back as null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++gAllocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  ++gAllocations;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }

// free releases memory from both malloc and aligned_alloc, so every form ends there. Releases
// leave the count alone, so the difference of two readings is the allocations between them.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
