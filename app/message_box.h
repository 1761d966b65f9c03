// The message box in which the game answers the player.
#pragma once

#include <cstdint>
#include <optional>

namespace dravelo {

// Shows `message` in a modal box and returns, once the player has closed it, the index of the
// button that closed it: OK 0, Cancel 1, Abort 2, Retry 3, Ignore 4, Yes 5, No 6; 0 for
// anything else, a box that could not be shown included. `button_code` holds the style bits
// (0: one OK button, no icon). An omitted title gives the caption "信息："; an omitted owner,
// a box owned by no window. Unless the code asks for a system-modal box (0x1000) the box is
// task-modal (0x2000): no window of the program takes input while it is open.
//
// No box opens while a quit that the program posted waits (its index is then 0), and a quit
// posted while the box is open ends it, also with 0. When the box has gone and the window system
// left no window active, the window that was active before it is activated again.
int message_box(const char* message, std::int32_t button_code,
                std::optional<const char*> title = std::nullopt,
                std::optional<std::uintptr_t> owner = std::nullopt);

} // namespace dravelo
