// The block pool the scenes' objects come from: blocks made one after another sit side by
// side, a block handed back is the next one given, a slab all of whose blocks came back
// starts again from its first, and a full slab takes blocks again once one comes back.

#include "engine/block_pool.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace rr::platform {
namespace {

std::uintptr_t address(void* p) {
    return reinterpret_cast<std::uintptr_t>(p);
}

TEST(BlockPool, BlocksOfEachSizeAreAlignedDistinctAndSideBySide) {
    struct Case {
        std::size_t size, block;  // asked for, and the block it takes
    };
    for (Case c : {Case{0, 16}, Case{1, 16}, Case{16, 16}, Case{17, 32}, Case{200, 208},
                   Case{BlockPool::kMaxBlock, BlockPool::kMaxBlock}}) {
        SCOPED_TRACE(c.size);
        BlockPool pool;
        std::vector<void*> blocks;
        std::set<std::uintptr_t> seen;
        for (int i = 0; i < 300; ++i) {
            void* p = pool.allocate(c.size);
            ASSERT_EQ(address(p) % 16, 0u);
            EXPECT_TRUE(seen.insert(address(p)).second) << "block " << i << " given twice";
            std::memset(p, 0xab, c.size);  // the whole block is ours to write
            blocks.push_back(p);
        }
        // Within a slab, each block follows the one before.
        std::size_t adjacent = 0;
        for (std::size_t i = 1; i < blocks.size(); ++i)
            if (address(blocks[i]) == address(blocks[i - 1]) + c.block) ++adjacent;
        EXPECT_GE(adjacent, blocks.size() - pool.slab_count());
        for (void* p : blocks) pool.release(p, c.size);
    }
}

TEST(BlockPool, HandedBackBlocksAreReusedAndAnEmptySlabStartsAgainFromItsFirstBlock) {
    BlockPool pool;
    std::vector<void*> blocks;
    for (int i = 0; i < 10; ++i) blocks.push_back(pool.allocate(48));

    pool.release(blocks[4], 48);
    EXPECT_EQ(pool.allocate(48), blocks[4]) << "the block handed back is the next one given";

    // Everything back, in any order: the slab cuts from its start again, in address order.
    for (int i : {9, 0, 5, 4, 3, 8, 1, 7, 2, 6}) pool.release(blocks[i], 48);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(pool.allocate(48), blocks[i]) << i;
    EXPECT_EQ(pool.slab_count(), 1u);
}

TEST(BlockPool, AFullSlabTakesBlocksAgainOnceOneComesBack) {
    BlockPool pool;
    const std::size_t size = BlockPool::kMaxBlock;
    std::vector<void*> first;
    // Fill the first slab exactly: the next block opens a second one.
    while (pool.slab_count() < 2) first.push_back(pool.allocate(size));
    void* in_second = first.back();
    first.pop_back();
    ASSERT_GT(first.size(), 10u);
    for (void* p : first)
        EXPECT_EQ(address(p) / BlockPool::kSlabSize, address(first[0]) / BlockPool::kSlabSize);

    // A block of the full first slab comes back, and the pool takes from that slab again.
    pool.release(first[3], size);
    EXPECT_EQ(pool.allocate(size), first[3]);
    EXPECT_EQ(pool.slab_count(), 2u);
    for (void* p : first) pool.release(p, size);
    pool.release(in_second, size);
}

TEST(BlockPool, LargerSizesGoToTheOrdinaryHeap) {
    BlockPool pool;
    void* big = pool.allocate(BlockPool::kMaxBlock + 1);
    std::memset(big, 0, BlockPool::kMaxBlock + 1);
    EXPECT_EQ(pool.slab_count(), 0u);
    pool.release(big, BlockPool::kMaxBlock + 1);
    pool.release(nullptr, 64);  // nothing to hand back
    EXPECT_EQ(pool.slab_count(), 0u);
}

}  // namespace
}  // namespace rr::platform
