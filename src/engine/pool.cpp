/*
 * Serves small blocks from one free list per size class and passes larger ones to malloc. A
 * released block goes to the front of its list, and the next request of that class takes it.
 */
#include "engine/pool.h"

#include <cstdlib>
#include <new>

namespace eng::pool {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

// 16-byte classes up to 512 bytes, then 64-byte classes up to 4 KiB; larger goes to the heap.
constexpr std::size_t kFine = 512, kLimit = 4096;
constexpr std::size_t kClasses = kFine / 16 + (kLimit - kFine) / 64 + 1;

// Rounds up: 20 bytes give class 2 (32 bytes), 513 give class 33 (576 bytes) and 4096 give class
// 88, the last index.
std::size_t classOf(std::size_t n) {
    if (n <= kFine) return (n + 15) / 16;
    return kFine / 16 + (n - kFine + 63) / 64;
}
std::size_t classSize(std::size_t c) { return c <= kFine / 16 ? c * 16 : kFine + (c - kFine / 16) * 64; }

struct Free {
    Free* next;
};
Free* g_free[kClasses] = {};

}  // namespace

void* allocate(std::size_t n) {
    if (n == 0) n = 1;
    if (!kPooled || n > kLimit) {
        if (void* p = std::malloc(n)) return p;
        throw std::bad_alloc();
    }
    const std::size_t c = classOf(n);
    if (Free* f = g_free[c]) {
        g_free[c] = f->next;
        return f;
    }
    if (void* p = std::malloc(classSize(c))) return p;
    throw std::bad_alloc();
}

// `n` must fall in the class the block was allocated with, or allocate() would later hand out a
// block of the wrong size.
void release(void* p, std::size_t n) noexcept {
    if (!p) return;
    if (n == 0) n = 1;
    if (!kPooled || n > kLimit) {
        std::free(p);
        return;
    }
    const std::size_t c = classOf(n);
    auto* f = static_cast<Free*>(p);
    f->next = g_free[c];
    g_free[c] = f;
}

}  // namespace eng::pool
