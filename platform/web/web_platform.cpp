// The browser backend's state and the process: the table of windows, the clock, the screen, the
// end of the program.
#include "platform/web/web_platform.h"

#include "platform/classic_window.h"

#include <cstdlib>
#include <emscripten.h>
#include <utility>

namespace dravelo::web {
namespace {

// clang-format off
EM_JS(double, page_clock, (), { return DraveloPage.clock(); });
EM_JS(int, viewport_width, (), { return DraveloPage.viewport().width; });
EM_JS(int, viewport_height, (), { return DraveloPage.viewport().height; });
EM_JS(void, page_ended, (int code), { DraveloPage.ended(code); });
EM_JS(void, page_set_frame, (int border, int caption, int edit_edge), {
    DraveloPage.setFrame(border, caption, edit_edge);
});
EM_JS(void, page_set_box_limits, (int characters, int lines), {
    DraveloPage.setBoxLimits(characters, lines);
});
// The program's stack waits here for good: nothing after an exit may run.
EM_ASYNC_JS(void, wait_forever, (), { await new Promise(() => {}); });
// clang-format on

} // namespace

std::uint32_t page_clock_milliseconds() {
    return static_cast<std::uint32_t>(page_clock()); // below 2^32, so exact
}

void announce_end(int code) {
    page_ended(code);
}

WebPlatform::WebPlatform(Clock uptime) : uptime_(std::move(uptime)) {
    // The page draws windows, edit boxes and boxes with the classic frame, and shows as much of a
    // box's text as the Qt build does.
    page_set_frame(classic::kBorder, classic::kCaption, classic::kEditEdge);
    page_set_box_limits(classic::kBoxShownCharacters, classic::kBoxShownLines);
}

WebPlatform::Slot* WebPlatform::slot(SystemWindow window) {
    const auto index = static_cast<std::size_t>(window);
    if (index == 0 || index > slots_.size() || !slots_[index - 1].exists) {
        return nullptr;
    }
    return &slots_[index - 1];
}

SystemWindow WebPlatform::top_level_of(SystemWindow window) {
    const Slot* found = slot(window);
    while (found != nullptr && found->kind != ControlKind::window) {
        window = found->parent;
        found = slot(window);
    }
    return found != nullptr ? window : SystemWindow::none;
}

// Process.

void WebPlatform::enter_program_directory() {
    // A page has no folder of its own; its file system is its current directory already.
}

std::uint32_t WebPlatform::uptime_milliseconds() {
    return uptime_();
}

Size WebPlatform::screen_size() {
    return {viewport_width(), viewport_height()}; // the page's window stands for the screen
}

void WebPlatform::exit_process(int code) {
    page_ended(code);
    wait_forever();
    std::abort(); // not reached
}

} // namespace dravelo::web
