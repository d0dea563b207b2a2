#pragma once
// Free lists for the engine's small, short-lived objects: screen objects, their behaviours and
// routine frames. A table builds and drops hundreds of these every game, and the general heap
// spends far more on them than a list per size does. Freed blocks are kept for reuse, never
// returned. Used from the game's thread only.
//
// Under AddressSanitizer the blocks go to the ordinary heap, so use after free is still caught.
#include <cstddef>

namespace eng::pool {

void* allocate(std::size_t n);
void release(void* p, std::size_t n) noexcept;

// A standard allocator over the same lists, for the small containers of screen objects.
template <class T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <class U>
    Allocator(const Allocator<U>&) noexcept {}  // NOLINT: converting, as allocators are
    T* allocate(std::size_t n) { return static_cast<T*>(pool::allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { pool::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

// Gives a class (and the classes derived from it) pooled storage.
#define ENG_POOLED_NEW                                                                    \
    static void* operator new(std::size_t n) { return ::eng::pool::allocate(n); }         \
    static void operator delete(void* p, std::size_t n) noexcept { ::eng::pool::release(p, n); } \
    static void* operator new(std::size_t, void* where) noexcept { return where; }                \
    static void operator delete(void*, void*) noexcept {}

}  // namespace eng::pool
