// The browser backend: translates between a page's HTML elements and the core's `Platform` and
// `PlatformEvents`. It holds no rule of the game. The page's side (page/page.js) draws the window
// and its controls and queues what the player does; this side answers the core.
//
// The core is synchronous and the browser is not: `run_loop` and `message_box` wait for the
// player through Asyncify, each awaiting a promise that the page resolves, so that the core's
// stack stays as it is while the browser handles input.
//
// Its calls are split by what they serve, as in the other backends: the state and the process
// (web_platform.cpp), windows and controls (windows.cpp), the message box (message_box.cpp), the
// message loop and the player's input (loop.cpp); texts cross in gbk_codec.cpp.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace dravelo::web {

// Milliseconds of the page's clock (performance.timeOrigin + performance.now()), the low 32 bits;
// spread over the clock's step where the browser coarsens it (page.js, `DraveloPage.clock`).
[[nodiscard]] std::uint32_t page_clock_milliseconds();

// Tells the page that the program has ended with `code`: it says so and offers to start again.
void announce_end(int code);

class WebPlatform final : public Platform {
  public:
    using Clock = std::function<std::uint32_t()>;

    // `uptime` stands for the page's clock (the test page passes its own).
    explicit WebPlatform(Clock uptime = page_clock_milliseconds);

    // Platform.
    void enter_program_directory() override;
    std::uint32_t uptime_milliseconds() override;
    Size screen_size() override;
    [[noreturn]] void exit_process(int code) override;
    SystemWindow create_window(const WindowDescription& description) override;
    SystemWindow create_control(SystemWindow parent,
                                const ControlDescription& description) override;
    void destroy(SystemWindow window) override;
    bool exists(SystemWindow window) override;
    void place_below(SystemWindow control, SystemWindow above) override;
    void show(SystemWindow window, ShowMode mode) override;
    bool is_visible(SystemWindow window) override;
    void set_enabled(SystemWindow window, bool enabled) override;
    bool is_enabled(SystemWindow window) override;
    Rect outer_rect(SystemWindow window) override;
    void set_outer_rect(SystemWindow window, Rect rect) override;
    std::int32_t minimum_edit_height() override;
    std::size_t text_length(SystemWindow window) override;
    std::size_t get_text(SystemWindow window, char* buffer, std::size_t capacity) override;
    void set_text(SystemWindow window, const char* text) override;
    void set_focus(SystemWindow window) override;
    SystemWindow focus() override;
    bool any_window_active() override;
    void activate(SystemWindow window) override;
    BoxResult message_box(SystemWindow owner, const char* text, const char* caption,
                          std::uint32_t style) override;
    void dispatch_pending() override;
    int run_loop() override;
    void post_quit(int code) override;

  private:
    // One window or control; its handle is its index + 1, and the page knows it by that number.
    struct Slot {
        ControlKind kind = ControlKind::window;
        SystemWindow parent = SystemWindow::none;
        bool exists = false;
    };

    // What the page queued: see page.js, `EventKind`.
    struct Event {
        std::int32_t kind = 0;
        std::int32_t handle = 0;
        std::int32_t key = 0;
        std::int32_t modifiers = 0;
    };

    [[nodiscard]] Slot* slot(SystemWindow window);
    [[nodiscard]] SystemWindow top_level_of(SystemWindow window);
    void deliver(const Event& event);
    void name_edit_boxes(SystemWindow window);
    void set_active(SystemWindow window, bool active);

    Clock uptime_;
    std::int32_t font_pixels_ = 12;
    std::vector<Slot> slots_;
    SystemWindow active_ = SystemWindow::none;
    std::optional<int> quit_code_;
    int open_boxes_ = 0;
};

} // namespace dravelo::web
