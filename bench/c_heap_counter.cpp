// Counts every malloc-family call of the process, SDL's own included, for the benchmarks that
// report heap calls per frame beside operator new's count (linked only into those).
#include <atomic>
#include <cstddef>

#include "alloc_counter.h"

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void __libc_free(void*);
}

namespace {
std::atomic<long long> g_cHeap{0};
}

namespace benchalloc {
long long cHeapCount() { return g_cHeap.load(std::memory_order_relaxed); }
}  // namespace benchalloc

extern "C" {
void* malloc(size_t n) noexcept {
    g_cHeap.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t s) noexcept {
    g_cHeap.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, s);
}
void* realloc(void* p, size_t n) noexcept {
    g_cHeap.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, n);
}
void free(void* p) noexcept { __libc_free(p); }
}
