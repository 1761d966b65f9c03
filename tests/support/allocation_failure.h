// Makes a chosen allocation fail, as an exhausted heap would, for the life of the object: a
// block's or the memory of one of the core's containers, which come from the same heap.
#pragma once

#include "values/blocks.h"

#include <cstddef>

namespace dravelo::testing {

class AllocationFailure {
  public:
    // The `nth` allocation from now on (counting from 1) fails; 0: none does.
    explicit AllocationFailure(int nth = 0) noexcept;
    ~AllocationFailure();
    AllocationFailure(const AllocationFailure&) = delete;
    AllocationFailure& operator=(const AllocationFailure&) = delete;

    // How many allocations were asked for since this object was made.
    [[nodiscard]] static int requests() noexcept;
    // The bytes the failing allocation asked the heap for (a block's header included); 0 until
    // it has failed.
    [[nodiscard]] static std::size_t failed_bytes() noexcept;

  private:
    BlockHeap previous_;
};

} // namespace dravelo::testing
