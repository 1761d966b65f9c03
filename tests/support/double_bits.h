// A double's bits and back. Emscripten's C++ library has no std::bit_cast yet.
#pragma once

#include <cstdint>
#include <cstring>

namespace dravelo::testing {

[[nodiscard]] inline std::uint64_t bits_of(double value) noexcept {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

[[nodiscard]] inline double double_of(std::uint64_t bits) noexcept {
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

} // namespace dravelo::testing
