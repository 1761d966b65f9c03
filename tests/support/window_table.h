// The game window's entries in the game's own table, for the tests that check a backend puts each
// control where the core asks, with what it asks: they read the table rather than keep a copy.
// Texts and names are the table's, GBK.
#pragma once

#include "game/game_window.h"

#include <span>
#include <stdexcept>

namespace dravelo::testing {

// The controls of the game window, in table order (its own entry left out).
inline std::span<const Entry> game_window_controls() {
    return game_window::definitions().front().entries.subspan(1);
}

// The game window's own entry: its title and outer size.
inline const Entry& game_window_entry() {
    return game_window::definitions().front().entries.front();
}

inline const Entry& game_window_control(ControlId id) {
    for (const Entry& entry : game_window_controls()) {
        if (entry.id == id) {
            return entry;
        }
    }
    throw std::invalid_argument("no such control in the game window");
}

} // namespace dravelo::testing
