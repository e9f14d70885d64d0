#pragma once

#include <cstdint>

// Heap allocations made through the global operator new since the process started, in any
// thread. Linking brakmor_bench_allocation_count replaces operator new with a counting one
// on top of malloc; read the count before and after the code under measure.
std::uint64_t heapAllocationCount();
