// What a runner that plays in this process checks after each game: the core gave back every
// block of memory it took.
#pragma once

#include "tests/scenarios/player.h"
#include "values/blocks.h"

#include <string>

namespace dravelo::scenarios {

// Called once the game and everything of the platform it ran on are gone.
inline void note_leaked_blocks(Play& played) {
    if (const std::size_t live = live_block_count(); live != 0) {
        played.troubles.push_back("a block leaked: " + std::to_string(live) +
                                  " still live after the game");
    }
}

} // namespace dravelo::scenarios
