// Turns the fatal error into a C++ exception for the length of a test, so that a test can see
// what would have been shown and that nothing after it ran.
#pragma once

#include "values/fatal.h"

#include <cstdint>
#include <string>

namespace dravelo::testing {

struct FatalErrorRaised {
    std::string message; // GBK bytes
    std::int32_t error_code;
    std::uint32_t window_id;
    std::uint32_t control_id;
};

class FatalTrap {
  public:
    FatalTrap() noexcept;
    ~FatalTrap();
    FatalTrap(const FatalTrap&) = delete;
    FatalTrap& operator=(const FatalTrap&) = delete;

  private:
    FatalErrorHandler previous_;
};

} // namespace dravelo::testing
