#pragma once
// Counts heap allocations of the whole program by replacing the global operator new. Include
// in exactly one source file of a benchmark program; read with AllocationCount().
#include <atomic>
#include <cstdlib>
#include <new>

namespace BenchAlloc {
inline std::atomic<long long> count{0};
}  // namespace BenchAlloc

inline long long AllocationCount() {
    return BenchAlloc::count.load(std::memory_order_relaxed);
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    BenchAlloc::count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    BenchAlloc::count.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
// The nothrow forms too (the navigation library and std::stable_sort use them): otherwise
// they come from another allocator and end in our free.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    BenchAlloc::count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    BenchAlloc::count.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(n ? n : 1);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop
