// What the runtime does around every message box that a handler shows: a window system only
// shows the box and reports how it ended.
#include "app/runtime_state.h"
#include "app/window_rules.h"

namespace dravelo {
namespace {

// The window that should be active once the box has gone: the active one, or, between two
// boxes, the one that was active before the first (the system may not have activated it again
// yet when the second opens).
LoadedWindow* window_to_reactivate() {
    Runtime& state = runtime();
    LoadedWindow* last = nullptr;
    for (LoadedWindow& window : state.windows) {
        if (window.open && window.active) {
            return &window;
        }
        if (window.open && window.definition->id == state.last_activated) {
            last = &window;
        }
    }
    return last;
}

} // namespace

std::int32_t show_message_box(std::uintptr_t owner, const char* text, const char* caption,
                              std::uint32_t style) {
    Runtime& state = runtime();
    if (state.quit_posted) {
        return static_cast<std::int32_t>(BoxResult::failed); // a quit ends every box at once
    }
    const WindowId was_active = [] {
        const LoadedWindow* window = window_to_reactivate();
        return window != nullptr ? window->definition->id : 0;
    }();

    const BoxResult result =
        platform().message_box(static_cast<SystemWindow>(owner), text, caption, style);

    // The window that was active before the box is active again. Windows sees to that itself;
    // other systems (Wine among them) may leave no window active at all, and then neither the
    // focus nor the keyboard would come back. A window of another program that the player turned
    // to meanwhile keeps the activation.
    LoadedWindow* const window = was_active != 0 ? find_window(was_active) : nullptr;
    if (window != nullptr && window->open && !platform().any_window_active()) {
        const SystemWindow frame = window->records.front().system_window;
        if (platform().exists(frame) && platform().is_enabled(frame)) {
            platform().activate(frame);
        }
    }
    // A quit posted while the box was open ended it, whatever it reported.
    return static_cast<std::int32_t>(state.quit_posted ? BoxResult::failed : result);
}

} // namespace dravelo
