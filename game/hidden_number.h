// Reading the hidden number, shared by the handlers.
#pragma once

#include <cstdint>

namespace dravelo {

// The hidden number: the width of 按钮2, read afresh.
[[nodiscard]] std::int32_t read_hidden_number();

// The number that a draw at uptime `uptime` hides: the uptime's remainder by 100, 0 to 99 over
// the whole cycle of the 32-bit counter.
[[nodiscard]] std::int32_t drawn_width(std::uint32_t uptime) noexcept;

} // namespace dravelo
