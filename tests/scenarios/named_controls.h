// The game window's controls by the names the scenario files use, for every runner.
#pragma once

#include "game/game_window.h"

#include <array>
#include <string_view>

namespace dravelo::scenarios {

struct NamedControl {
    std::string_view name;
    ControlId id;
};

inline constexpr std::array<NamedControl, 7> kNamedControls{{
    {"编辑框1", game_window::编辑框1},
    {"作弊", game_window::作弊},
    {"按钮2", game_window::按钮2},
    {"标签2", game_window::标签2},
    {"按钮1", game_window::按钮1},
    {"标签1", game_window::标签1},
    {"猜数", game_window::猜数},
}};

} // namespace dravelo::scenarios
