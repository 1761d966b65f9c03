// The allocator of the core's own containers (window records, tags, the focus order, handler and
// exit-routine lists). Their memory comes from the blocks' heap, so exhausted memory anywhere in
// the core ends the same way, with the fatal error "分配 N 字节内存失败!" naming the bytes asked
// for, never with an exception that nothing catches.
#pragma once

#include "values/blocks.h"

#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace dravelo {

template <class T> struct CoreAllocator {
    using value_type = T;
    static_assert(alignof(T) <= alignof(std::max_align_t), "the heap aligns for max_align_t only");

    CoreAllocator() noexcept = default;
    template <class U>
    CoreAllocator(const CoreAllocator<U>& /*other*/) noexcept {} // rebinding converts implicitly

    [[nodiscard]] T* allocate(std::size_t count) {
        // A count too large to express in bytes asks for all there is.
        // NOLINTNEXTLINE(bugprone-sizeof-expression): T is a pointer in CoreVector<ControlRecord*>
        constexpr std::size_t kElementBytes = sizeof(T);
        const std::size_t bytes = count <= std::numeric_limits<std::size_t>::max() / kElementBytes
                                      ? count * kElementBytes
                                      : std::numeric_limits<std::size_t>::max();
        return static_cast<T*>(alloc_memory(bytes));
    }
    void deallocate(T* memory, std::size_t /*count*/) noexcept {
        free_memory(static_cast<void*>(memory));
    }

    template <class U> bool operator==(const CoreAllocator<U>& /*other*/) const noexcept {
        return true;
    }
};

template <class T> using CoreVector = std::vector<T, CoreAllocator<T>>;
using CoreString = std::basic_string<char, std::char_traits<char>, CoreAllocator<char>>;

} // namespace dravelo
