// What a platform implements to have the scenarios played on it.
#pragma once

#include "tests/scenarios/scenario.h"

#include <cstdint>
#include <string_view>

namespace dravelo::scenarios {

// Told of every message box the game shows. Called while the box is open, before it is
// answered; the driver then closes the box the way the result says.
class BoxHandler {
  public:
    virtual ~BoxHandler() = default;
    virtual BoxAnswer box_opened(const BoxSeen& box) = 0;
};

// The game on one platform, seen and worked as the player sees and works it. Controls are named
// as in `kControlNames`; texts are UTF-8, the driver converts them to and from the game's own.
//
// Each action returns once the game has finished with it. A message box that opens meanwhile is
// reported to the box handler before the action returns, and answered as the handler says; an
// action may be played from inside the handler, while the box is open.
class GameDriver {
  public:
    virtual ~GameDriver() = default;

    // The player.
    virtual void set_uptime(std::uint32_t milliseconds) = 0; // what the next draw reads
    virtual void type_text(std::string_view control, std::string_view text) = 0; // it has focus
    virtual void click(std::string_view control) = 0;
    virtual void press(const KeyChord& chord) = 0; // on whatever holds the focus
    virtual void close_window() = 0;               // with the game window's close box

    // What the player sees.
    [[nodiscard]] virtual bool running() = 0; // whether the game window is still there
    [[nodiscard]] virtual Observation observe() = 0;
};

} // namespace dravelo::scenarios
