#include "game/hidden_number.h"

#include "app/game_window.h"
#include "app/properties.h"
#include "game/game.h"

#include <cmath>

namespace dravelo {

std::int32_t read_hidden_number() {
    return read_int_property(game_window::kId, game_window::按钮2, property::kWidth);
}

std::int64_t drawn_width(std::uint32_t uptime) noexcept {
    // From 2^31 ms on, the uptime reads as negative and so does the remainder.
    const auto t = static_cast<double>(static_cast<std::int32_t>(uptime));
    const double r = std::fmod(t, 100.0); // exact, truncated toward zero
    return static_cast<std::int64_t>(r);
}

void draw_hidden_number() {
    const std::int64_t width = drawn_width(uptime_milliseconds());
    // The low 32 bits travel; the width write clamps a negative number to 0.
    write_int_property(game_window::kId, game_window::按钮2, property::kWidth,
                       static_cast<std::int32_t>(width));
}

} // namespace dravelo
