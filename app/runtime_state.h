// The runtime's state, shared by the parts of app/. Not for handlers or backends.
#pragma once

#include "app/runtime.h"
#include "app/window_definition.h"
#include "platform/platform.h"
#include "values/core_allocator.h"

#include <cstdint>

namespace dravelo {

// The writable copy of an entry, kept from start-up to the end whether or not the window is on
// the screen.
struct ControlRecord {
    const Entry* entry = nullptr;
    Rect rect;
    CoreString tag;
    std::uint32_t flags = 0;
    std::int32_t mouse_pointer = 0;
    SystemWindow system_window = SystemWindow::none;
    bool suppress_content_event = false; // while the runtime itself sets an edit box's text
};

struct LoadedWindow {
    const WindowDefinition* definition = nullptr;
    CoreVector<ControlRecord> records;         // records[0] is the window itself
    CoreVector<ControlRecord> records_at_open; // restored when the window is destroyed
    SystemWindow focus_at_deactivation = SystemWindow::none;
    bool open = false;
    bool active = false; // the window system says it holds the activation
    // Shown, but the window system has yet to activate it: the focus rules of its first
    // activation wait for that (X11 and Wayland activate when the window manager grants it).
    bool awaiting_first_activation = false;
};

struct Runtime {
    Platform* platform = nullptr;
    CoreVector<HandlerBinding> handlers;
    CoreVector<LoadedWindow> windows;
    CoreVector<ExitRoutine> exit_routines;
    std::int32_t event_hold = 0;
    bool loop_started = false;
    // The fatal error box is open: nothing may close a window or end the loop under it.
    bool reporting_fatal_error = false;
    // A quit has been posted and the loop has yet to take it.
    bool quit_posted = false;
    WindowId last_activated = 0; // the window the system activated last
    int quit_code = 0;
};

[[nodiscard]] Runtime& runtime() noexcept;
// What the runtime does with the platform's reports.
[[nodiscard]] PlatformEvents& core_events() noexcept;
[[nodiscard]] Platform& platform();

// Posts the quit that ends the message loop with `code`, and notes it: no message box opens
// while it waits.
void quit_message_loop(int code);

[[nodiscard]] LoadedWindow* find_window(WindowId id) noexcept;
// The record of `control` in `window`; control id 0 names the window's own entry.
[[nodiscard]] ControlRecord* find_record(LoadedWindow& window, ControlId control) noexcept;
// The window and record that show `system_window`, if the program has it.
struct RecordLocation {
    LoadedWindow* window = nullptr;
    ControlRecord* record = nullptr;
};
[[nodiscard]] RecordLocation find_by_system_window(SystemWindow system_window) noexcept;

// Whether the record's system window is there.
[[nodiscard]] bool has_system_window(const ControlRecord& record);

} // namespace dravelo
