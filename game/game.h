// The game: a short entry routine and three event handlers. They keep no state of their own;
// the hidden number lives in the width of 按钮2.
#pragma once

#include "app/runtime.h"

#include <span>

namespace dravelo {

// Replaces the hidden number with one drawn from the uptime. The creation-finished handler of
// the game window, and the last step after a correct guess.
void draw_hidden_number();

// The click handler of 按钮1: judges the guess in 猜数 against the hidden number.
void check_guess();

// The click handler of 作弊: writes the hidden number into 编辑框1 and shows or hides it.
void toggle_cheat();

// The handlers as the game window's definition names them.
[[nodiscard]] std::span<const HandlerBinding> game_handlers() noexcept;

// Starts the runtime, opens the game window and runs the message loop; returns 0 after it.
int game_main();

} // namespace dravelo
