// The message loop and what the player does: the page queues clicks, keys, close requests,
// content changes and the page's own activation (page.js), and the loop hands them to the core
// one at a time, waiting through Asyncify while there is none.
#include "platform/web/page_events.h"
#include "platform/web/web_platform.h"

#include <emscripten.h>

namespace dravelo::web {
namespace {

// clang-format off
// Takes the oldest queued event into `event` (four numbers); false when none is queued.
EM_JS(bool, page_take_event, (std::int32_t* event), {
    const taken = DraveloPage.takeEvent();
    if (!taken) {
        return false;
    }
    HEAP32.set([taken.kind, taken.handle, taken.key, taken.modifiers], event >> 2);
    return true;
});
// Waits until an event is queued or a quit is posted.
EM_ASYNC_JS(void, page_wait_for_event, (), { await DraveloPage.eventQueued(); });
EM_JS(void, page_quit_posted, (), { DraveloPage.quitPosted(); });
// clang-format on

} // namespace

void WebPlatform::dispatch_pending() {
    Event event;
    while (page_take_event(&event.kind)) {
        deliver(event);
    }
}

int WebPlatform::run_loop() {
    while (!quit_code_) {
        Event event;
        if (page_take_event(&event.kind)) {
            deliver(event);
        } else {
            page_wait_for_event();
        }
    }
    const int code = *quit_code_;
    quit_code_.reset();
    return code;
}

void WebPlatform::post_quit(int code) {
    quit_code_ = code;
    page_quit_posted(); // ends the wait for input, and any open box, unanswered
}

void WebPlatform::deliver(const Event& event) {
    const auto target = static_cast<SystemWindow>(event.handle);
    const Slot* found = slot(target);
    switch (static_cast<EventKind>(event.kind)) {
    case EventKind::click:
        // The page queues a click only where its button took one: a disabled button's element
        // takes none, as a disabled Win32 button takes none.
        if (found != nullptr && found->kind == ControlKind::push_button) {
            events().on_click(target);
        }
        break;
    case EventKind::key: {
        if (found == nullptr) {
            break;
        }
        const Modifiers modifiers{(event.modifiers & kCtrl) != 0, (event.modifiers & kShift) != 0,
                                  (event.modifiers & kAlt) != 0};
        // The page has already done what the browser does with the key, except with the keys
        // whose handling is the core's (Tab, Esc, Enter), which a Win32 window leaves alone too.
        const bool consumed = events().on_key_down(target, static_cast<Key>(event.key), modifiers);
        // What the window system does with a key that nobody consumed: Alt+F4 asks to close.
        // A desktop browser takes Alt+F4 itself; the page sees it only where the browser leaves
        // it alone.
        const SystemWindow window = top_level_of(target);
        if (!consumed && static_cast<Key>(event.key) == Key::f4 && modifiers.alt &&
            !modifiers.ctrl && !modifiers.shift && window != SystemWindow::none) {
            events().on_close_request(window);
        }
        break;
    }
    case EventKind::close:
        if (found != nullptr && found->kind == ControlKind::window) {
            events().on_close_request(target);
        }
        break;
    case EventKind::changed:
        if (found != nullptr && found->kind == ControlKind::edit_box) {
            events().on_content_changed(target);
        }
        break;
    case EventKind::page_focus:
        // The player came back to the page: its window is active again, unless a box is.
        if (found != nullptr && open_boxes_ == 0 && is_visible(target)) {
            set_active(target, true);
        }
        break;
    case EventKind::page_blur:
        if (found != nullptr) {
            set_active(target, false);
        }
        break;
    }
}

} // namespace dravelo::web
