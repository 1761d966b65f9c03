// The one way the value services report a failure they cannot recover from.
//
// The services sit below the runtime, so they do not call its fatal-error routine directly: the
// runtime installs it here at start-up. The handler must not return; if none is installed, or
// if it returns, the process aborts.
#pragma once

#include <cstdint>

namespace dravelo {

using FatalErrorHandler = void (*)(const char* message, std::int32_t error_code,
                                   std::uint32_t window_id, std::uint32_t control_id);

// Installs `handler` and returns the one it replaces (null when there was none).
FatalErrorHandler set_fatal_error_handler(FatalErrorHandler handler) noexcept;

[[noreturn]] void fatal_error(const char* message, std::int32_t error_code = 0,
                              std::uint32_t window_id = 0, std::uint32_t control_id = 0);

} // namespace dravelo
