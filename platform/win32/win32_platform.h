// The Win32 backend: translates between USER32/GDI32/KERNEL32, called through their wide
// (UTF-16) entry points, and the core's `Platform` and `PlatformEvents`. It holds no rule of the
// game. Texts cross between the core's GBK and Windows' UTF-16 at this boundary, so that they
// read the same whatever code page the system gives programs that are not Unicode.
//
// Its calls are split by what they serve: the state and the process (win32_platform.cpp),
// windows and controls (windows.cpp, with the system controls' additions of controls.cpp), the
// message box (message_box.cpp), the message loop, the window procedure and the player's input
// (loop.cpp); texts cross in gbk_codec.cpp, and the uptime is read in uptime.cpp.
//
// A `SystemWindow` is the HWND itself, so that a window found on the screen by its class and a
// control found by its control id (GetDlgItem) name the same thing the core does.
#pragma once

#include "platform/platform.h"
#include "platform/win32/gbk_codec.h"
#include "values/core_allocator.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <windows.h>

namespace dravelo::win32 {

// The classes of the windows this backend makes itself. Push buttons and edit boxes are the
// system's "BUTTON" and "EDIT".
inline constexpr const wchar_t* kWindowClass = L"DraveloWindow";
inline constexpr const wchar_t* kLabelClass = L"DraveloLabel";

// The program icon group in the executable's resources.
inline constexpr const wchar_t* kIconName = L"DEFAULT_ICON";

// Milliseconds since the system started, the low 32 bits, to the millisecond (uptime.h).
[[nodiscard]] std::uint32_t system_uptime() noexcept;

// GetModuleFileNameW's own type, so that a test can stand in for it.
using ModuleFileNameCall = DWORD(WINAPI*)(HMODULE module, LPWSTR name, DWORD size);

// The full name of the program's file, however long: the buffer grows past MAX_PATH until the
// name fits. Empty when the system gives none.
[[nodiscard]] WideText program_file_name(ModuleFileNameCall call = GetModuleFileNameW);

// The folder of a file: `path` up to its last backslash, which a drive's root keeps (C:\ is the
// root, C: the drive's current folder). Empty when there is no backslash.
[[nodiscard]] std::wstring_view folder_of(std::wstring_view path) noexcept;

[[nodiscard]] inline HWND hwnd_of(SystemWindow window) noexcept {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}
[[nodiscard]] inline SystemWindow handle_of(HWND hwnd) noexcept {
    return static_cast<SystemWindow>(reinterpret_cast<std::uintptr_t>(hwnd));
}

class Win32Platform final : public Platform {
  public:
    using Clock = std::uint32_t (*)();

    // `uptime` stands for the system's uptime (tests pass their own). Registers the window classes.
    explicit Win32Platform(HINSTANCE instance, Clock uptime = system_uptime);
    ~Win32Platform() override;
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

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
    // A window or control this backend made, until it is destroyed.
    struct Made {
        HWND hwnd = nullptr;
        ControlKind kind = ControlKind::window;
    };

    struct State {
        HINSTANCE instance = nullptr;
        Clock uptime = nullptr;
        HFONT font = nullptr;       // the default GUI font, a stock object
        HICON big_icon = nullptr;   // the program icon at 32x32: task switcher
        HICON small_icon = nullptr; // ... at 16x16: title bar and taskbar
        bool window_class = false;  // registered
        bool label_class = false;
        CoreVector<Made> made; // from the core's heap, as its texts: exhausted is the fatal error
        // The core is being told of an activation: the focus it moves meanwhile is its own.
        bool reporting_activation = false;
        std::optional<int> quit_code; // posted, and not yet taken by run_loop
    };

    static LRESULT CALLBACK window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT window_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

    [[nodiscard]] const Made* find(HWND hwnd) const noexcept;
    [[nodiscard]] bool is_kind(HWND hwnd, ControlKind kind) const noexcept;
    void forget_destroyed();
    void report_activation(HWND window);
    bool offer_key(const MSG& message);
    void handle(MSG& message);

    State state_;
};

} // namespace dravelo::win32
