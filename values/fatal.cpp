/*
 * Holds the installed fatal-error handler in one file-local pointer; set_fatal_error_handler swaps
 * it, and fatal_error calls it before aborting.
 */
#include "values/fatal.h"

#include <cstdlib>

namespace dravelo {
namespace {
FatalErrorHandler installed_handler = nullptr;
}

FatalErrorHandler set_fatal_error_handler(FatalErrorHandler handler) noexcept {
    const FatalErrorHandler previous = installed_handler;
    installed_handler = handler;
    return previous;
}

void fatal_error(const char* message, std::int32_t error_code, std::uint32_t window_id,
                 std::uint32_t control_id) {
    if (installed_handler != nullptr) {
        installed_handler(message, error_code, window_id, control_id);
    }
    // Reached when no handler is set or when the handler returned.
    std::abort();
}

} // namespace dravelo
