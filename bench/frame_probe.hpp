#pragma once
// What a frame benchmark reports besides its mean: every frame timed on its own (median,
// 99th percentile and slowest, in microseconds) and the heap allocations per frame.
// Include it in exactly one file of a benchmark program: it replaces operator new and
// delete to count allocations.

#include "median.hpp"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

namespace rr::bench::detail {
inline std::atomic<std::uint64_t> g_allocations{0};

inline void* counted_alloc(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
inline void* counted_aligned_alloc(std::size_t n, std::align_val_t al) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    std::size_t a = static_cast<std::size_t>(al);
    std::size_t size = (n + a - 1) / a * a;
    if (void* p = std::aligned_alloc(a, size ? size : a)) return p;
    throw std::bad_alloc();
}
}  // namespace rr::bench::detail

void* operator new(std::size_t n) {
    return rr::bench::detail::counted_alloc(n);
}
void* operator new[](std::size_t n) {
    return rr::bench::detail::counted_alloc(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return rr::bench::detail::counted_alloc(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return rr::bench::detail::counted_alloc(n);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t n, std::align_val_t a) {
    return rr::bench::detail::counted_aligned_alloc(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a) {
    return rr::bench::detail::counted_aligned_alloc(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace rr::bench {

inline std::uint64_t allocations() {
    return detail::g_allocations.load(std::memory_order_relaxed);
}

// Runs `frame` once per benchmark iteration, timing each call, and sets the counters
// median_frame_us, p99_frame_us, max_frame_us and allocs_per_frame.
template <class Frame>
void time_frames(benchmark::State& state, Frame&& frame) {
    using Clock = std::chrono::steady_clock;
    std::vector<double> us;
    us.reserve(static_cast<std::size_t>(state.max_iterations));  // no allocation while timed
    const std::uint64_t before = allocations();
    for (auto _ : state) {
        const auto t0 = Clock::now();
        frame();
        const auto t1 = Clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    const std::uint64_t allocs = allocations() - before;
    state.counters["median_frame_us"] = median(us);
    state.counters["p99_frame_us"] = percentile(us, 0.99);
    state.counters["max_frame_us"] = percentile(us, 1.0);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

}  // namespace rr::bench
