#pragma once
// Heap allocations of the whole process, counted by the replaced global
// operator new of this program.

#include <cstdint>

namespace bench {

std::uint64_t AllocationCount();

}  // namespace bench
