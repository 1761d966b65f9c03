// Start-up, the message loop, event delivery and shutdown: what carries the program from its
// start to its end on the one GUI thread.
#pragma once

#include "app/window_definition.h"
#include "platform/platform.h"

#include <cstdint>
#include <span>

namespace dravelo {

using Handler = void (*)();
using ExitRoutine = void (*)();
using EntryRoutine = int (*)();

// Resolves the handler numbers of the window definitions.
struct HandlerBinding {
    std::uint32_t id;
    Handler handler;
};

// Event numbers the runtime raises itself.
namespace event {
inline constexpr std::int32_t kCreationFinished = 0; // of a window
inline constexpr std::int32_t kClick = 0;            // of a push button
inline constexpr std::int32_t kContentChanged = 0;   // of an edit box
inline constexpr std::int32_t kCloseQuery = 1;
inline constexpr std::int32_t kDestroying = 2;
inline constexpr std::int32_t kMoved = 3;
inline constexpr std::int32_t kResized = 4;
inline constexpr std::int32_t kCloseQueryFirst = 12;
inline constexpr std::int32_t kGotFocus = -7;
} // namespace event

// The framework: runs the entry routine on `platform`, then shuts down with the code of the
// quit request that ended the message loop, and returns that code. For that time the runtime
// listens to the platform's reports and the value services end in its fatal error; once it
// returns (or a test's exit unwinds through it), neither is left behind.
int run_program(Platform& platform, EntryRoutine entry_routine);

// Prepares the window services: reads the window definitions, sets up a control record for
// every entry and binds the events to `handlers`. Forgets any earlier state.
void init_runtime(std::span<const WindowDefinition> definitions,
                  std::span<const HandlerBinding> handlers);

void register_exit_routine(ExitRoutine routine);

// Creates the window and all its controls, raises its creation-finished event, then shows it.
// Does not return on failure: fatal error "载入启动窗口失败".
void open_window(WindowId id);

// Returns once the last window of the program is gone, with the quit code.
int run_message_loop();

// Calls the handler bound to the event, if any and unless events are held. True when handled.
bool raise_event(WindowId window, ControlId control, std::int32_t event);

// Holds events for good and runs the exit routines once each, in order.
void shut_down(int exit_code);

[[noreturn]] void report_fatal_error(const char* message, std::int32_t error_code, WindowId window,
                                     ControlId control);

// The system uptime in milliseconds, its low 32 bits.
[[nodiscard]] std::uint32_t uptime_milliseconds();

} // namespace dravelo
