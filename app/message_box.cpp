// The game's message box, and what the runtime does around every box that a handler shows: a
// window system only shows the box and reports how it ended.
#include "app/message_box.h"

#include "app/runtime_state.h"
#include "values/gbk_literals.h"

namespace dravelo {
namespace {

// The button index for a Win32 message box result.
int button_index(BoxResult result) noexcept {
    const auto number = static_cast<std::int32_t>(result);
    constexpr auto kOk = static_cast<std::int32_t>(BoxResult::ok);
    constexpr auto kNo = static_cast<std::int32_t>(BoxResult::no);
    return number >= kOk && number <= kNo ? number - kOk : 0;
}

// Task-modal unless system-modal was asked for. Set as a bit, so that a code which already asks
// for task-modal keeps its meaning.
std::uint32_t style_of(std::int32_t button_code) noexcept {
    const auto code = static_cast<std::uint32_t>(button_code);
    return (code & box_style::kSystemModal) != 0 ? code : code | box_style::kTaskModal;
}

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

BoxResult show_box(SystemWindow owner, const char* text, const char* caption, std::uint32_t style) {
    const Runtime& state = runtime();
    if (state.quit_posted) {
        return BoxResult::failed; // a quit ends every box at once
    }
    const WindowId was_active = [] {
        const LoadedWindow* window = window_to_reactivate();
        return window != nullptr ? window->definition->id : 0;
    }();

    const BoxResult result = platform().message_box(owner, text, caption, style);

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
    return state.quit_posted ? BoxResult::failed : result;
}

} // namespace

int message_box(const char* message, std::int32_t button_code, std::optional<const char*> title,
                std::optional<std::uintptr_t> owner) {
    const char* caption = title.has_value() ? (*title != nullptr ? *title : "") : "信息：";
    return button_index(show_box(static_cast<SystemWindow>(owner.value_or(0)),
                                 message != nullptr ? message : "", caption,
                                 style_of(button_code)));
}

} // namespace dravelo
