// The simulated backend: a window system in memory, for the tests, the fuzz targets and the soak
// bench. It keeps a model of every system window (kind, parent, rectangle, text and an edit box's
// caret, shown, enabled, stacking, focus, activation), a clock and a screen the caller sets,
// scripted answers for message boxes, failures on demand, and a log of the calls the core makes.
// The caller plays the player: it clicks, types, presses keys and closes the window, either
// directly or from the script that the message loop runs. Like every backend it holds no rule of
// the game.
#pragma once

#include "platform/platform.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravelo::sim {

// Thrown by exit_process, so that the caller sees the exit code and nothing after it runs.
struct ProcessExit {
    int code;
};

class SimulatedPlatform final : public Platform {
  public:
    struct Window {
        ControlKind kind;
        SystemWindow parent;
        Rect rect;
        std::string text; // GBK
        bool tab_stop = false;
        bool shown = false;
        bool enabled = true;
        bool exists = true;
        std::size_t caret = 0; // an edit box's, in bytes, always at the start of a character
    };

    struct Call {
        std::string name;
        SystemWindow window = SystemWindow::none;
        std::optional<ShowMode> mode;
        std::optional<Rect> rect;
    };

    struct BoxShown {
        std::string text;    // GBK
        std::string caption; // GBK
        std::uint32_t style;
        bool windows_enabled;       // whether every program window took input while it was open
        bool ended_by_quit = false; // a quit posted while it was open ended it unanswered
        SystemWindow owner = SystemWindow::none;
    };

    struct BoxAnswer {
        BoxResult result = BoxResult::ok;
        std::function<void()> while_open; // what the player tries while the box is open
        // When set, the result is the button that this picks among the box's, by its style bits.
        // NOLINTNEXTLINE(readability-redundant-member-init): tables of boxes may leave it out
        std::function<BoxResult(std::uint32_t style)> button = {};
    };

    // What the test sets.
    std::uint32_t uptime = 0;
    Size screen{1920, 1080};
    std::int32_t edit_height = 20;
    bool fail_window_creation = false;
    std::optional<int> fail_control_creation;  // this control creation (from 0) fails
    std::optional<Rect> window_outer_override; // the size the window system insists on first
    // Activation comes from the message loop after `show` (and after a box) has returned, as a
    // window manager grants it on X11 and Wayland; otherwise at once, as on Win32.
    bool activate_later = false;
    // A closed box leaves no window active, as Wine does; otherwise the window that was active
    // before it is active again, as Windows sees to.
    bool box_leaves_no_window_active = false;
    std::deque<BoxAnswer> box_answers;        // OK for every box not answered here
    std::deque<std::function<void()>> script; // what the message loop delivers, in order

    // What the test reads.
    std::vector<Call> calls;
    std::vector<BoxShown> boxes;
    [[nodiscard]] const Window& window(SystemWindow handle) const;
    [[nodiscard]] std::vector<SystemWindow> stacking(SystemWindow parent) const; // top first
    [[nodiscard]] SystemWindow active_window() const noexcept { return active_; }
    // The first call of that name to that window (any window when none), or calls.size().
    [[nodiscard]] std::size_t call_index(std::string_view name,
                                         SystemWindow handle = SystemWindow::none) const;

    // The player.
    void click(SystemWindow control);
    void press(Key key, Modifiers modifiers = {});
    void type(std::string_view text); // into the focused edit box, one key at a time
    void set_content(SystemWindow edit_box, std::string_view text); // as a paste would
    void close_box();                                               // the window's close box
    void click_title_bar(SystemWindow handle); // activates it, while it takes input
    void activate_other_program();             // the player turns to a window of another program

    // Platform.
    void enter_program_directory() override;
    std::uint32_t uptime_milliseconds() override;
    Size screen_size() override;
    [[noreturn]] void exit_process(int code) override;
    SystemWindow create_window(const WindowDescription& description) override;
    SystemWindow create_control(SystemWindow parent,
                                const ControlDescription& description) override;
    void destroy(SystemWindow handle) override;
    bool exists(SystemWindow handle) override;
    void place_below(SystemWindow control, SystemWindow above) override;
    void show(SystemWindow handle, ShowMode mode) override;
    bool is_visible(SystemWindow handle) override;
    void set_enabled(SystemWindow handle, bool enabled) override;
    bool is_enabled(SystemWindow handle) override;
    Rect outer_rect(SystemWindow handle) override;
    void set_outer_rect(SystemWindow handle, Rect rect) override;
    std::int32_t minimum_edit_height() override;
    std::size_t text_length(SystemWindow handle) override;
    std::size_t get_text(SystemWindow handle, char* buffer, std::size_t capacity) override;
    void set_text(SystemWindow handle, const char* text) override;
    void set_focus(SystemWindow handle) override;
    SystemWindow focus() override;
    bool any_window_active() override;
    void activate(SystemWindow handle) override;
    BoxResult message_box(SystemWindow owner, const char* text, const char* caption,
                          std::uint32_t style) override;
    void dispatch_pending() override;
    int run_loop() override;
    void post_quit(int code) override;

  private:
    Window& at(SystemWindow handle);
    [[nodiscard]] SystemWindow top_level_of(SystemWindow handle) const;
    [[nodiscard]] bool takes_input(SystemWindow handle);
    void activate_now(SystemWindow handle);
    void activation_follows(SystemWindow handle); // at once, or later when activate_later
    void move_caret(Window& edit_box, Key key, Modifiers modifiers);
    void log(std::string name, SystemWindow handle = SystemWindow::none,
             std::optional<ShowMode> mode = std::nullopt, std::optional<Rect> rect = std::nullopt);

    std::vector<Window> windows_;                     // a handle is its index + 1
    std::vector<std::vector<SystemWindow>> stacking_; // per handle: its children, top first
    SystemWindow focus_ = SystemWindow::none;
    SystemWindow active_ = SystemWindow::none;
    bool other_program_active_ = false;
    int controls_created_ = 0;
    int open_boxes_ = 0;
    std::optional<int> quit_code_;
};

} // namespace dravelo::sim
