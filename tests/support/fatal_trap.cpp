#include "tests/support/fatal_trap.h"

namespace dravelo::testing {
namespace {

void throw_fatal_error(const char* message, std::int32_t error_code, std::uint32_t window_id,
                       std::uint32_t control_id) {
    throw FatalErrorRaised{message != nullptr ? message : "", error_code, window_id, control_id};
}

} // namespace

FatalTrap::FatalTrap() noexcept : previous_(set_fatal_error_handler(throw_fatal_error)) {}

FatalTrap::~FatalTrap() {
    set_fatal_error_handler(previous_);
}

} // namespace dravelo::testing
