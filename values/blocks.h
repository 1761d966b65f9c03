// Blocks: the memory in which every text handed to a handler lives.
//
// alloc_block never returns null: exhausted memory is the fatal error "分配 N 字节内存失败!".
// free_block releases a block and ignores anything that is not a live block (the null pointer,
// the literal texts), so releasing a literal can never corrupt the heap.
// All of this runs on the GUI thread only.
#pragma once

#include <cstddef>
#include <memory>

namespace dravelo {

[[nodiscard]] char* alloc_block(std::size_t size);
void free_block(const void* block) noexcept;

// The bytes a block takes from the heap beyond its size: the header that tracks it.
[[nodiscard]] std::size_t block_overhead() noexcept;

// How many blocks are live now: obtained and not yet released.
[[nodiscard]] std::size_t live_block_count() noexcept;

// The size asked for when `block` was obtained; 0 for anything that is not a live block.
[[nodiscard]] std::size_t block_size(const void* block) noexcept;

// Raw memory for the core's own containers (see values/core_allocator.h), from the same heap as
// blocks but not counted among them. Exhausted memory is the same fatal error as for a block.
[[nodiscard]] void* alloc_memory(std::size_t size);
void free_memory(void* memory) noexcept;

// Where the memory of blocks comes from. `allocate` returns null when it has none to give.
struct BlockHeap {
    void* (*allocate)(std::size_t bytes);
    void (*release)(void* memory) noexcept;
};

// The C heap, which blocks use unless told otherwise.
[[nodiscard]] BlockHeap c_heap() noexcept;

// Replaces the heap and returns the previous one. Only while no block is live, since a block
// goes back to the heap it came from (and the same holds for the containers' memory).
BlockHeap set_block_heap(BlockHeap replacement) noexcept;

struct BlockRelease {
    void operator()(const char* block) const noexcept { free_block(block); }
};

// An owned text: a block holding a NUL-terminated GBK string, or null for the absent text.
using TextBlock = std::unique_ptr<char[], BlockRelease>;

} // namespace dravelo
