#pragma once
#include <atomic>

namespace benchalloc {
extern std::atomic<long long> g_allocations;
inline long long count() { return g_allocations.load(std::memory_order_relaxed); }
// Every malloc-family call of the process (c_heap_counter.cpp, in the benchmarks that link it).
long long cHeapCount();
}  // namespace benchalloc
