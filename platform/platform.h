// The seam between the portable core and a window system.
//
// The core (app/) asks a backend for window services through `Platform`, and the backend reports
// what the player does through `PlatformEvents`. A backend translates between these and its
// window system; it holds no rule of the game. All calls happen on the one GUI thread. Texts are
// GBK, NUL-terminated.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <span>
#include <string_view>

namespace dravelo {

// A window or control of the window system; `none` names nothing.
enum class SystemWindow : std::uintptr_t { none = 0 };

enum class ControlKind : std::uint8_t { window, edit_box, label, push_button };

// An outer rectangle: on the screen for a top-level window, in the parent's client area for a
// control.
struct Rect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    friend bool operator==(const Rect&, const Rect&) = default;
    // "left,top widthxheight", as a message (a failed check's among them) shows a rectangle.
    template <typename Char, typename Traits>
    friend std::basic_ostream<Char, Traits>& operator<<(std::basic_ostream<Char, Traits>& out,
                                                        const Rect& rect) {
        return out << rect.left << ',' << rect.top << ' ' << rect.width << 'x' << rect.height;
    }
};

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
};

struct ControlDescription {
    ControlKind kind = ControlKind::label;
    const char* name = ""; // the control's name in its window definition, for assistive tools
    std::uint32_t id = 0;  // its control id there; on Win32 the child window's id
    Rect outer;
    const char* text = ""; // caption, label text or edit box content
    bool disabled = false;
    bool tab_stop = false;
};

struct WindowDescription {
    Rect outer;
    const char* title = "";
    bool resizable = false;
    bool minimizable = true;
    bool maximizable = false;
    // Every control the window is about to get, as `create_control` will be given them: a
    // backend that chooses its own font can choose one that fits them all.
    std::span<const ControlDescription> controls;
};

enum class ShowMode : std::uint8_t {
    hide,
    show_without_activating,
    show, // shows, and activates a top-level window
};

// The keys that the core's rules name, and the editing keys a test platform plays; every other
// key is `other`.
enum class Key : std::uint8_t {
    tab,
    escape,
    enter,
    space,
    f4,
    left,
    right,
    up,
    down,
    home,
    end,
    other
};

struct Modifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;

    [[nodiscard]] bool none() const noexcept { return !ctrl && !shift && !alt; }
};

// The style bits of `Platform::message_box`, as the Win32 message box numbers them.
namespace box_style {
inline constexpr std::uint32_t kButtons = 0x0F;         // which buttons: OK 0, OK and Cancel 1, ...
inline constexpr std::uint32_t kIcon = 0xF0;            // which icon: none 0, stop 0x10, ...
inline constexpr std::uint32_t kIconStop = 0x10;        // the stop sign of an error
inline constexpr std::uint32_t kDefaultButtonShift = 8; // the default button's index, 4 bits
inline constexpr std::uint32_t kSystemModal = 0x1000;
inline constexpr std::uint32_t kTaskModal = 0x2000; // no window of the program takes input
} // namespace box_style

// Results of `Platform::message_box`, as the Win32 message box numbers them.
enum class BoxResult : std::int32_t {
    failed = 0,
    ok = 1,
    cancel = 2,
    abort = 3,
    retry = 4,
    ignore = 5,
    yes = 6,
    no = 7,
};

// What a window system reports to the core: the one way a backend calls the core. Each call is
// made on the GUI thread while the platform processes the message that caused it.
class PlatformEvents {
  public:
    // A push button was pressed, by the mouse or by the space bar.
    virtual void on_click(SystemWindow button) = 0;
    // A key went down in `target` (the focused control or the window). True: the key is
    // consumed and the platform does nothing more with it.
    virtual bool on_key_down(SystemWindow target, Key key, Modifiers modifiers) = 0;
    // The close box, the window menu, Alt+F4 or the taskbar asked the window to close. The
    // platform does not close it itself.
    virtual void on_close_request(SystemWindow window) = 0;
    virtual void on_activated(SystemWindow window) = 0;
    // Reported while `focus()` still gives the control of `window` that had the focus, as Win32
    // reports it: the core puts the focus back there on the next activation.
    virtual void on_deactivated(SystemWindow window) = 0;
    // The text of an edit box changed, by typing or by `set_text`.
    virtual void on_content_changed(SystemWindow edit_box) = 0;

  protected:
    // A platform only points at its sink and never deletes one, so the destructor is neither
    // public nor virtual. A sink without members of its own is then trivially destructible, and
    // a function-local static of one (the core's; `Platform::events()`'s) is constant-initialised
    // and has nothing to destroy at exit. With a virtual destructor each such static is guarded,
    // to register that destructor once, and the guard brings in the C++ runtime's thread-safe
    // initialisation and, through it, the exception machinery: 70 KB of dravelo.exe's.
    ~PlatformEvents() = default;
};

// Takes every report and does nothing with it: where a platform reports while no core listens.
class IgnoredEvents final : public PlatformEvents {
  public:
    void on_click(SystemWindow /*button*/) override {}
    bool on_key_down(SystemWindow /*target*/, Key /*key*/, Modifiers /*modifiers*/) override {
        return false;
    }
    void on_close_request(SystemWindow /*window*/) override {}
    void on_activated(SystemWindow /*window*/) override {}
    void on_deactivated(SystemWindow /*window*/) override {}
    void on_content_changed(SystemWindow /*edit_box*/) override {}
};

// What the core asks of a window system.
class Platform {
  public:
    Platform() = default;
    virtual ~Platform() = default;
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;
    Platform(Platform&&) = delete;
    Platform& operator=(Platform&&) = delete;

    // Where the platform reports what the player does. The core connects itself for the
    // program's life; before and after, and with `nullptr`, the reports go nowhere.
    void connect(PlatformEvents* events) noexcept { events_ = events; }

    // Process.
    virtual void enter_program_directory() = 0;      // current directory := the program's
    virtual std::uint32_t uptime_milliseconds() = 0; // low 32 bits of the system uptime
    virtual Size screen_size() = 0;                  // the primary display, in pixels
    [[noreturn]] virtual void exit_process(int code) = 0;

    // Windows. Both are created hidden; a failure gives `none`.
    virtual SystemWindow create_window(const WindowDescription& description) = 0;
    virtual SystemWindow create_control(SystemWindow parent,
                                        const ControlDescription& description) = 0;
    virtual void destroy(SystemWindow window) = 0; // a window with all its controls
    [[nodiscard]] virtual bool exists(SystemWindow window) = 0;

    // Places `control` directly below `above` in its window's stacking order; `none`: on top.
    virtual void place_below(SystemWindow control, SystemWindow above) = 0;
    // `ShowMode::show` activates a top-level window: the platform reports `on_activated` either
    // before `show` returns (Win32) or later from the message loop, when the window manager
    // grants it (X11, Wayland). The core gives the focus and raises its events on that report.
    virtual void show(SystemWindow window, ShowMode mode) = 0;
    // Visible only if it and every window that contains it are shown.
    [[nodiscard]] virtual bool is_visible(SystemWindow window) = 0;
    virtual void set_enabled(SystemWindow window, bool enabled) = 0;
    [[nodiscard]] virtual bool is_enabled(SystemWindow window) = 0;

    [[nodiscard]] virtual Rect outer_rect(SystemWindow window) = 0;
    // Moves and sizes without changing the stacking order and without activating.
    virtual void set_outer_rect(SystemWindow window, Rect rect) = 0;
    // The least height of a single-line edit box: one line of its font and its edges.
    [[nodiscard]] virtual std::int32_t minimum_edit_height() = 0;

    // The number of bytes, without the NUL, of the GBK text that `get_text` gives.
    [[nodiscard]] virtual std::size_t text_length(SystemWindow window) = 0;
    // Copies at most `capacity` - 1 bytes and a NUL; returns the bytes copied before the NUL.
    virtual std::size_t get_text(SystemWindow window, char* buffer, std::size_t capacity) = 0;
    // For an edit box the platform reports `on_content_changed` before this returns (the core
    // ignores that report and raises its own event once). A report that came later would count
    // as the player's edit: one content-changed event more.
    virtual void set_text(SystemWindow window, const char* text) = 0;

    virtual void set_focus(SystemWindow window) = 0;
    [[nodiscard]] virtual SystemWindow focus() = 0;

    // Activation. Whether the system has left any window active, of this program or of another
    // (a message box that has been closed does not count).
    [[nodiscard]] virtual bool any_window_active() = 0;
    // Asks the system to activate a top-level window; `on_activated` reports it, at once or
    // later, when the system grants it.
    virtual void activate(SystemWindow window) = 0;

    // A modal message box, owned by `owner` unless that is `none`; returns when the player has
    // closed it, with the button that closed it. Style bits as Win32 numbers them: with 0x2000
    // (task-modal) every top-level window of the program is disabled while the box is open. A
    // quit request posted while the box is open ends it at once (its result then counts for
    // nothing); the request stays for `run_loop`. What happens around the box (no box under a
    // pending quit, the activation afterwards) is the core's.
    virtual BoxResult message_box(SystemWindow owner, const char* text, const char* caption,
                                  std::uint32_t style) = 0;

    // Message loop.
    virtual void dispatch_pending() = 0; // handles what is waiting, leaving a quit request
    virtual int run_loop() = 0;          // until a quit request; returns its code
    virtual void post_quit(int code) = 0;

  protected:
    // What a backend reports to: the connected sink, or one that ignores everything.
    [[nodiscard]] PlatformEvents& events() noexcept {
        static IgnoredEvents ignored;
        return events_ != nullptr ? *events_ : ignored;
    }

  private:
    PlatformEvents* events_ = nullptr;
};

// What `get_text` does with the text a window shows: at most `capacity` - 1 of its bytes and a
// NUL into `buffer`; returns the bytes copied before the NUL. Shared by every backend.
inline std::size_t copy_for_get_text(std::string_view text, char* buffer,
                                     std::size_t capacity) noexcept {
    if (capacity == 0) {
        return 0;
    }
    const std::size_t count = text.size() < capacity - 1 ? text.size() : capacity - 1;
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return count;
}

} // namespace dravelo
