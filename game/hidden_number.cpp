#include "game/hidden_number.h"

#include "app/properties.h"
#include "game/game.h"
#include "game/game_window.h"

namespace dravelo {

std::int32_t read_hidden_number() {
    return read_int_property(game_window::kId, game_window::按钮2, property::kWidth);
}

std::int32_t drawn_width(std::uint32_t uptime) noexcept {
    // Unsigned: read as signed, the second half of the 49.7-day cycle would give negative
    // remainders, every one clamped to 0, for 24.8 days on end.
    return static_cast<std::int32_t>(uptime % 100U);
}

void draw_hidden_number() {
    write_int_property(game_window::kId, game_window::按钮2, property::kWidth,
                       drawn_width(uptime_milliseconds()));
}

} // namespace dravelo
