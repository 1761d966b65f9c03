#include "tests/support/allocation_failure.h"

namespace dravelo::testing {
namespace {

int requested = 0;
int failing = 0;

void* allocate(std::size_t bytes) {
    return ++requested == failing ? nullptr : c_heap().allocate(bytes);
}

void release(void* memory) noexcept {
    c_heap().release(memory);
}

} // namespace

AllocationFailure::AllocationFailure(int nth) noexcept
    : previous_(set_block_heap({allocate, release})) {
    requested = 0;
    failing = nth;
}

AllocationFailure::~AllocationFailure() {
    set_block_heap(previous_);
}

int AllocationFailure::requests() noexcept {
    return requested;
}

} // namespace dravelo::testing
