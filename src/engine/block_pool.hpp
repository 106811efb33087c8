#pragma once
// Memory for what a scene makes by the thousand (its objects and their components): blocks
// of a few sizes cut from slabs of 64 KiB, one size to a slab. The objects a builder makes
// one after another sit side by side, so the walks over a scene read memory in order; handing
// a block back is a push on its slab's list, with no neighbours to merge; and a slab whose
// blocks have all come back starts again from its first block, so the next scene is laid out
// in order too. Slabs are kept for the next scene rather than returned.
//
// Like the rest of the engine, a pool is used by one thread at a time.

#include <cstddef>
#include <new>
#include <vector>

namespace rr::platform {

class BlockPool {
  public:
    // The largest size served from the slabs; larger ones go to the ordinary heap.
    static constexpr std::size_t kMaxBlock = 512;
    static constexpr std::size_t kSlabSize = 64 * 1024;

    BlockPool() = default;
    ~BlockPool();  // frees the slabs: every block must have come back
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // Memory for `size` bytes, aligned to 16; throws std::bad_alloc.
    void* allocate(std::size_t size);
    // Hands back what allocate(size) gave, with the same size.
    void release(void* p, std::size_t size) noexcept;

    std::size_t slab_count() const { return slab_count_; }

  private:
    struct Slab;
    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kClasses = kMaxBlock / kGrain;
    Slab* new_slab(std::size_t k);

    // Per block size, the slabs with room, the one to cut from first.
    Slab* open_[kClasses] = {};
    Slab* all_ = nullptr;  // every slab, for the destructor
    std::size_t slab_count_ = 0;
};

// The pool the scenes' objects and components come from. Its slabs live as long as the
// program (objects of static lifetime may outlive everything else).
namespace block_pool {
void* allocate(std::size_t size);
void release(void* p, std::size_t size) noexcept;
}  // namespace block_pool

// An allocator from that pool, for the lists an object keeps (its children, its
// components): a scene's lists then lie beside one another in the order they were made,
// and go back with no search of the heap.
template <class T>
struct PoolAllocator {
    using value_type = T;
    static_assert(alignof(T) <= 16);
    PoolAllocator() = default;
    template <class U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        if (n > std::size_t(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(block_pool::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { block_pool::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};
template <class T>
using PoolVector = std::vector<T, PoolAllocator<T>>;

}  // namespace rr::platform
