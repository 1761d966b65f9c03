// The window loader and the closing of a window.
#include "app/runtime.h"
#include "app/runtime_state.h"
#include "app/window_rules.h"
#include "values/gbk_literals.h"

namespace dravelo {
namespace {

// Events are held while a window is built, so that no handler sees it half made.
void hold_events() {
    platform().dispatch_pending();
    ++runtime().event_hold;
}

void release_events() {
    platform().dispatch_pending();
    if (runtime().event_hold > 0) {
        --runtime().event_hold;
    }
}

// Centred on the primary display, each division truncating toward zero.
Rect centred(const Rect& design) {
    const Size screen = platform().screen_size();
    return {(screen.width - design.width) / 2, (screen.height - design.height) / 2, design.width,
            design.height};
}

ControlDescription description_of(const ControlRecord& record) {
    return {record.entry->kind,
            record.entry->name,
            record.entry->id,
            record.rect,
            record.entry->text,
            (record.flags & kDisabledFlag) != 0,
            (record.flags & kTabStopFlag) != 0};
}

// A single-line edit box is at least one line of its font and its edges tall.
void ensure_edit_height(const ControlRecord& record) {
    const std::int32_t least = platform().minimum_edit_height();
    if (record.entry->kind == ControlKind::edit_box && record.rect.height < least) {
        Rect taller = record.rect;
        taller.height = least;
        platform().set_outer_rect(record.system_window, taller);
    }
}

} // namespace

void open_window(WindowId id) {
    LoadedWindow* const found = find_window(id);
    if (found == nullptr) {
        report_fatal_error("载入启动窗口失败", 0, id, 0);
    }
    LoadedWindow& window = *found;
    Platform& system = platform();

    hold_events();
    window.records_at_open = window.records;

    // The window first, hidden, then its controls in reverse table order, hidden. The window is
    // told of them all beforehand.
    CoreVector<ControlDescription> controls;
    for (auto control = window.records.rbegin(); control != window.records.rend() - 1; ++control) {
        controls.push_back(description_of(*control));
    }
    ControlRecord& frame = window.records.front();
    const Rect placed = centred(frame.rect);
    frame.system_window =
        system.create_window({placed, frame.entry->text, false, true, false, controls});
    if (frame.system_window == SystemWindow::none) {
        report_fatal_error("载入启动窗口失败", 0, id, 0);
    }
    window.open = true;
    if (system.outer_rect(frame.system_window) != placed) {
        system.set_outer_rect(frame.system_window, placed);
    }
    auto described = controls.begin();
    for (auto control = window.records.rbegin(); control != window.records.rend() - 1; ++control) {
        control->system_window = system.create_control(frame.system_window, *described++);
        if (control->system_window == SystemWindow::none) {
            report_fatal_error("载入启动窗口失败", 0, id, 0);
        }
        ensure_edit_height(*control);
    }

    // Stacked in table order, the first control on top.
    SystemWindow above = SystemWindow::none;
    for (auto control = window.records.begin() + 1; control != window.records.end(); ++control) {
        system.place_below(control->system_window, above);
        above = control->system_window;
    }
    // Shown by their flags, in creation order, without activating: the window is still hidden.
    for (auto control = window.records.rbegin(); control != window.records.rend() - 1; ++control) {
        system.show(control->system_window, (control->flags & kVisibleFlag) != 0
                                                ? ShowMode::show_without_activating
                                                : ShowMode::hide);
    }
    release_events();

    // Its handler runs to its end before the window is first seen.
    raise_event(id, 0, event::kCreationFinished);
    if (has_system_window(frame)) {
        raise_event(id, 0, event::kMoved);
    }
    if (has_system_window(frame)) {
        raise_event(id, 0, event::kResized);
    }
    if (has_system_window(frame) && (frame.flags & kVisibleFlag) != 0) {
        // Showing activates the window, and activation puts the focus in: at once on some
        // window systems, later from the message loop on others. Either way the got-focus
        // event follows the activation, and where a handler of it moves the focus, it stays.
        window.awaiting_first_activation = true;
        system.show(frame.system_window, ShowMode::show);
    }
}

void finish_showing(LoadedWindow& window) {
    const RecordLocation focused = find_by_system_window(platform().focus());
    if (focused.window == &window) {
        raise_event(window.definition->id, focused.record->entry->id, event::kGotFocus);
    }
}

void close_window(LoadedWindow& window) {
    const WindowId id = window.definition->id;
    // Nothing bound to these can refuse the close, so the player is asked nothing.
    raise_event(id, 0, event::kCloseQueryFirst);
    raise_event(id, 0, event::kCloseQuery);
    raise_event(id, 0, event::kDestroying);

    const SystemWindow frame = window.records.front().system_window;
    window.records = window.records_at_open;
    window.open = false;
    window.active = false;
    window.awaiting_first_activation = false;
    window.focus_at_deactivation = SystemWindow::none;
    platform().destroy(frame);

    const Runtime& state = runtime();
    for (const LoadedWindow& other : state.windows) {
        if (other.open) {
            return;
        }
    }
    if (state.loop_started) {
        quit_message_loop(0);
    }
}

} // namespace dravelo
