#include "values/blocks.h"

#include "values/fatal.h"
#include "values/gbk_literals.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace dravelo {
namespace {

// Every block is preceded by a header that links it into the list of live blocks, so that
// free_block can tell a block from any other pointer. Only a handful of blocks are ever live
// at once, so the list is short.
struct alignas(std::max_align_t) BlockHeader {
    BlockHeader* previous;
    BlockHeader* next;
    std::size_t size;
};

struct BlockList {
    BlockHeader* first = nullptr;
    std::size_t count = 0;
};

BlockList live_blocks;

void* c_allocate(std::size_t bytes) {
    return std::malloc(bytes);
}
void c_release(void* memory) noexcept {
    std::free(memory);
}

BlockHeap heap{c_allocate, c_release};

char* payload_of(BlockHeader* header) noexcept {
    return reinterpret_cast<char*>(header + 1);
}

BlockHeader* find_live(const void* block) noexcept {
    for (BlockHeader* header = live_blocks.first; header != nullptr; header = header->next) {
        if (payload_of(header) == block) {
            return header;
        }
    }
    return nullptr;
}

[[noreturn]] void report_exhausted_memory(std::size_t size) {
    constexpr char prefix[] = "分配 ";
    constexpr char suffix[] = " 字节内存失败!";
    // Composed on the stack: there is no memory to be had for it.
    char message[sizeof prefix + std::numeric_limits<std::size_t>::digits10 + 1 + sizeof suffix];
    char* end = std::copy(prefix, prefix + sizeof prefix - 1, message);
    end = std::to_chars(end, message + sizeof message, size).ptr;
    std::memcpy(end, suffix, sizeof suffix);
    fatal_error(message);
}

} // namespace

char* alloc_block(std::size_t size) {
    if (size > std::numeric_limits<std::size_t>::max() - sizeof(BlockHeader)) {
        report_exhausted_memory(size);
    }
    auto* header = static_cast<BlockHeader*>(heap.allocate(sizeof(BlockHeader) + size));
    if (header == nullptr) {
        report_exhausted_memory(size);
    }
    header->size = size;
    header->previous = nullptr;
    header->next = live_blocks.first;
    if (live_blocks.first != nullptr) {
        live_blocks.first->previous = header;
    }
    live_blocks.first = header;
    ++live_blocks.count;
    return payload_of(header);
}

void free_block(const void* block) noexcept {
    BlockHeader* header = block != nullptr ? find_live(block) : nullptr;
    if (header == nullptr) {
        return; // null, a literal text or a block already released: nothing to do
    }
    if (header->previous != nullptr) {
        header->previous->next = header->next;
    } else {
        live_blocks.first = header->next;
    }
    if (header->next != nullptr) {
        header->next->previous = header->previous;
    }
    --live_blocks.count;
    heap.release(header);
}

void* alloc_memory(std::size_t size) {
    void* memory = heap.allocate(size != 0 ? size : 1);
    if (memory == nullptr) {
        report_exhausted_memory(size);
    }
    return memory;
}

void free_memory(void* memory) noexcept {
    if (memory != nullptr) {
        heap.release(memory);
    }
}

std::size_t block_overhead() noexcept {
    return sizeof(BlockHeader);
}

std::size_t live_block_count() noexcept {
    return live_blocks.count;
}

std::size_t block_size(const void* block) noexcept {
    const BlockHeader* header = block != nullptr ? find_live(block) : nullptr;
    return header != nullptr ? header->size : 0;
}

BlockHeap c_heap() noexcept {
    return {c_allocate, c_release};
}

BlockHeap set_block_heap(BlockHeap replacement) noexcept {
    const BlockHeap previous = heap;
    heap = replacement;
    return previous;
}

} // namespace dravelo
