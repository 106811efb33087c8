#include "engine/block_pool.hpp"

#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define RR_POOL_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RR_POOL_BYPASS 1
#endif
#endif

namespace rr::platform {

// The head of a slab, in its first bytes; its blocks follow. A block's slab is found from
// the block's address, as slabs are aligned to their size.
struct BlockPool::Slab {
    struct FreeBlock {
        FreeBlock* next;
    };
    Slab* next_open = nullptr;  // the next slab with room of this size
    Slab* next_all = nullptr;
    FreeBlock* free = nullptr;  // blocks handed back, not yet reused
    char* fresh = nullptr;      // the blocks never cut yet start here
    std::uint32_t block = 0;    // their size
    std::uint32_t live = 0;     // blocks given out and not handed back
    std::uint32_t capacity = 0;
    bool open = false;  // in its size's list of slabs with room

    char* first() { return reinterpret_cast<char*>(this) + 64; }
    char* end() { return reinterpret_cast<char*>(this) + kSlabSize; }
};

BlockPool::~BlockPool() {
    for (Slab* s = all_; s;) {
        Slab* next = s->next_all;
        std::free(s);
        s = next;
    }
}

BlockPool::Slab* BlockPool::new_slab(std::size_t k) {
    static_assert(sizeof(Slab) <= 64);
    void* mem = std::aligned_alloc(kSlabSize, kSlabSize);
    if (!mem) throw std::bad_alloc();
    auto* s = new (mem) Slab();
    s->block = static_cast<std::uint32_t>((k + 1) * kGrain);
    s->fresh = s->first();
    s->capacity = static_cast<std::uint32_t>((kSlabSize - 64) / s->block);
    s->next_all = all_;
    all_ = s;
    ++slab_count_;
    return s;
}

void* BlockPool::allocate(std::size_t size) {
    if (size > kMaxBlock) return ::operator new(size);
    const std::size_t k = size == 0 ? 0 : (size - 1) / kGrain;
    Slab* s = open_[k];
    if (!s) {
        s = new_slab(k);
        s->open = true;
        open_[k] = s;
    }
    void* p;
    if (s->free) {
        p = s->free;
        s->free = s->free->next;
    } else {
        p = s->fresh;
        s->fresh += s->block;
    }
    if (++s->live == s->capacity) {  // full: out of the list until a block comes back
        open_[k] = s->next_open;
        s->next_open = nullptr;
        s->open = false;
    }
    return p;
}

void BlockPool::release(void* p, std::size_t size) noexcept {
    if (!p) return;
    if (size > kMaxBlock) {
        ::operator delete(p);
        return;
    }
    auto* s = reinterpret_cast<Slab*>(reinterpret_cast<std::uintptr_t>(p) & ~(kSlabSize - 1));
    if (--s->live == 0) {
        // Empty: cut from the start again, in address order.
        s->free = nullptr;
        s->fresh = s->first();
    } else {
        auto* b = static_cast<Slab::FreeBlock*>(p);
        b->next = s->free;
        s->free = b;
    }
    if (!s->open) {
        const std::size_t k = s->block / kGrain - 1;
        s->next_open = open_[k];
        open_[k] = s;
        s->open = true;
    }
}

namespace block_pool {

#ifdef RR_POOL_BYPASS
// Under the address sanitizer every object keeps its own allocation, so a use after its
// release is still caught.
void* allocate(std::size_t size) {
    return ::operator new(size);
}
void release(void* p, std::size_t) noexcept {
    ::operator delete(p);
}
#else
namespace {
BlockPool& pool() {
    static auto* p = new BlockPool();  // never ended: see the header
    return *p;
}
}  // namespace
void* allocate(std::size_t size) {
    return pool().allocate(size);
}
void release(void* p, std::size_t size) noexcept {
    pool().release(p, size);
}
#endif

}  // namespace block_pool

}  // namespace rr::platform
