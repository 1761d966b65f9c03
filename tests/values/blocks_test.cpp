#include "tests/support/fatal_trap.h"
#include "tests/support/gbk.h"
#include "values/blocks.h"

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <string>

namespace dravelo {
namespace {

using testing::FatalErrorRaised;
using testing::FatalTrap;
using testing::gbk;

TEST(Blocks, AreCountedFromAllocationToRelease) {
    const std::size_t before = live_block_count();
    char* a = alloc_block(10);
    const char* b = alloc_block(0);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(live_block_count(), before + 2);
    EXPECT_EQ(block_size(a), 10u);
    std::memset(a, 'x', 10); // the whole block is usable

    free_block(a);
    EXPECT_EQ(live_block_count(), before + 1);
    EXPECT_EQ(block_size(a), 0u) << "a released block is no longer live";
    free_block(b);
    EXPECT_EQ(live_block_count(), before);
}

TEST(Blocks, ReleasingAnythingButALiveBlockDoesNothing) {
    static const char literal[] = "按确定重新获取藏数";
    char on_stack[4] = "abc";
    const char* block = alloc_block(4);
    const std::size_t live = live_block_count();

    free_block(nullptr);
    free_block(literal);
    free_block(literal + 3);
    free_block(on_stack);
    free_block(block + 1);
    EXPECT_EQ(live_block_count(), live);

    free_block(block);
    free_block(block); // a second release of the same block is ignored too
    EXPECT_EQ(live_block_count(), live - 1);
}

TEST(Blocks, AreAlignedForAnyValue) {
    for (const std::size_t size : {1u, 3u, 17u, 64u}) {
        const char* block = alloc_block(size);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % alignof(std::max_align_t), 0u);
        free_block(block);
    }
}

TEST(Blocks, ExhaustedMemoryIsTheFatalErrorWithTheRequestedSize) {
    const FatalTrap trap;
    const std::size_t live = live_block_count();
    // The sizes in full, whatever the width of size_t.
    const struct {
        std::size_t size;
        const char* digits;
    } cases[] = {
        {std::numeric_limits<std::size_t>::max(),
         sizeof(std::size_t) == 8 ? "18446744073709551615" : "4294967295"},
        {std::numeric_limits<std::size_t>::max() / 2,
         sizeof(std::size_t) == 8 ? "9223372036854775807" : "2147483647"},
    };
    for (const auto& c : cases) {
        try {
            (void)alloc_block(c.size);
            ADD_FAILURE() << "alloc_block returned for " << c.size << " bytes";
        } catch (const FatalErrorRaised& error) {
            EXPECT_EQ(error.message, gbk(std::string("分配 ") + c.digits + " 字节内存失败!"));
            EXPECT_EQ(error.error_code, 0);
            EXPECT_EQ(error.window_id, 0u);
            EXPECT_EQ(error.control_id, 0u);
        }
    }
    EXPECT_EQ(live_block_count(), live);
}

TEST(Blocks, ComeFromTheInstalledHeap) {
    static int allocations = 0;
    static int releases = 0;
    const BlockHeap counting{[](std::size_t bytes) {
                                 ++allocations;
                                 return c_heap().allocate(bytes);
                             },
                             [](void* memory) noexcept {
                                 ++releases;
                                 c_heap().release(memory);
                             }};
    const BlockHeap previous = set_block_heap(counting);
    free_block(alloc_block(5));
    set_block_heap(previous);
    EXPECT_EQ(allocations, 1);
    EXPECT_EQ(releases, 1);
}

TEST(Blocks, WithoutAFatalErrorHandlerExhaustionAborts) {
    EXPECT_DEATH_IF_SUPPORTED((void)alloc_block(std::numeric_limits<std::size_t>::max()), "");
}

} // namespace
} // namespace dravelo
