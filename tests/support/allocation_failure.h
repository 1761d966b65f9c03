// Makes a chosen block allocation fail, as an exhausted heap would, for the life of the object.
#pragma once

#include "values/blocks.h"

namespace dravelo::testing {

class AllocationFailure {
  public:
    // The `nth` block obtained from now on (counting from 1) fails; 0: none does.
    explicit AllocationFailure(int nth = 0) noexcept;
    ~AllocationFailure();
    AllocationFailure(const AllocationFailure&) = delete;
    AllocationFailure& operator=(const AllocationFailure&) = delete;

    // How many blocks were asked for since this object was made.
    [[nodiscard]] static int requests() noexcept;

  private:
    BlockHeap previous_;
};

} // namespace dravelo::testing
