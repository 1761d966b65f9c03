#include "tests/support/allocation_failure.h"

namespace dravelo::testing {
namespace {

int requested = 0;
int failing = 0;
std::size_t bytes_of_failure = 0;

void* allocate(std::size_t bytes) {
    if (++requested == failing) {
        bytes_of_failure = bytes;
        return nullptr;
    }
    return c_heap().allocate(bytes);
}

void release(void* memory) noexcept {
    c_heap().release(memory);
}

} // namespace

AllocationFailure::AllocationFailure(int nth) noexcept
    : previous_(set_block_heap({allocate, release})) {
    requested = 0;
    failing = nth;
    bytes_of_failure = 0;
}

AllocationFailure::~AllocationFailure() {
    set_block_heap(previous_);
}

int AllocationFailure::requests() noexcept {
    return requested;
}

std::size_t AllocationFailure::failed_bytes() noexcept {
    return bytes_of_failure;
}

} // namespace dravelo::testing
