// Reading the hidden number, shared by the handlers.
#pragma once

#include <cstdint>

namespace dravelo {

// The hidden number: the width of 按钮2, read afresh.
[[nodiscard]] std::int32_t read_hidden_number();

// The number that a draw at uptime `uptime` hides, before the width write clamps it: the
// uptime read as a signed 32-bit number, its remainder by 100 with the sign of the uptime.
[[nodiscard]] std::int64_t drawn_width(std::uint32_t uptime) noexcept;

} // namespace dravelo
