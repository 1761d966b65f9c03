// Programs run on the simulated backend, and where the game's controls are on it.
#pragma once

#include "app/runtime.h"
#include "app/window_definition.h"
#include "platform/sim/simulated_platform.h"

#include <span>

namespace dravelo::testing {

using sim::ProcessExit;
using sim::SimulatedPlatform;

// Runs `entry` as the program on `sim`; returns its exit code, from exit_process as well.
int run_on(SimulatedPlatform& sim, EntryRoutine entry);
// Runs a program that opens `window` of `definitions` and runs the message loop.
int run_window_on(SimulatedPlatform& sim, std::span<const WindowDefinition> definitions,
                  std::span<const HandlerBinding> handlers, WindowId window);

// The system window of a control of the game window, while it is on the screen.
[[nodiscard]] SystemWindow system_window_of(ControlId control);
// The game window's own system window.
[[nodiscard]] SystemWindow game_window_handle();

} // namespace dravelo::testing
