/*
 * Shares one process-wide allocation count; callers subtract two readings.
 */
#pragma once
#include <atomic>

namespace benchalloc {
extern std::atomic<long long> g_allocations;
inline long long count() { return g_allocations.load(std::memory_order_relaxed); }
}  // namespace benchalloc
