// The Win32 backend's state and the process: the windows it made, the window classes and icons,
// the clock, the screen, the program's folder, the exit.
#include "platform/win32/win32_platform.h"

#include "platform/win32/controls.h"
#include "values/fatal.h"
#include "values/message_box.h"

#include <array>

namespace dravelo::win32 {

std::uint32_t system_uptime() noexcept {
    return GetTickCount();
}

char* last_backslash(char* path) noexcept {
    char* found = nullptr;
    for (char* at = path; *at != '\0'; at = CharNextA(at)) {
        if (*at == '\\') {
            found = at;
        }
    }
    return found;
}

Win32Platform::Win32Platform(HINSTANCE instance, Clock uptime) {
    state_.instance = instance;
    state_.uptime = uptime != nullptr ? uptime : system_uptime;
    state_.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    state_.big_icon = static_cast<HICON>(LoadImageA(instance, kIconName, IMAGE_ICON, 32, 32, 0));
    state_.small_icon = static_cast<HICON>(LoadImageA(instance, kIconName, IMAGE_ICON, 16, 16, 0));

    WNDCLASSEXA window{};
    window.cbSize = sizeof(window);
    window.lpfnWndProc = window_proc;
    window.hInstance = instance;
    window.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // The 3-D face colour, looked up each time the background is painted.
    window.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    window.lpszClassName = kWindowClass;
    state_.window_class = RegisterClassExA(&window) != 0;
    state_.label_class = register_label_class(instance, kLabelClass);
}

Win32Platform::~Win32Platform() {
    // Nothing installed may outlive the platform it speaks to.
    set_fatal_error_handler(nullptr);
    set_message_box_call(nullptr);
    forget_destroyed();
    for (const Made& each : state_.made) {
        if (each.kind == ControlKind::window) {
            DestroyWindow(each.hwnd);
        }
    }
    state_.made.clear();
    if (state_.window_class) {
        UnregisterClassA(kWindowClass, state_.instance);
    }
    if (state_.label_class) {
        UnregisterClassA(kLabelClass, state_.instance);
    }
    if (state_.big_icon != nullptr) {
        DestroyIcon(state_.big_icon);
    }
    if (state_.small_icon != nullptr) {
        DestroyIcon(state_.small_icon);
    }
}

const Win32Platform::Made* Win32Platform::find(HWND hwnd) const noexcept {
    if (hwnd == nullptr) {
        return nullptr;
    }
    for (const Made& each : state_.made) {
        if (each.hwnd == hwnd) {
            return &each;
        }
    }
    return nullptr;
}

bool Win32Platform::is_kind(HWND hwnd, ControlKind kind) const noexcept {
    const Made* found = find(hwnd);
    return found != nullptr && found->kind == kind;
}

// A handle that the system has let go of may come back for a new window: drop it first.
void Win32Platform::forget_destroyed() {
    std::erase_if(state_.made, [](const Made& each) { return IsWindow(each.hwnd) == FALSE; });
}

// Process.

void Win32Platform::enter_program_directory() {
    std::array<char, MAX_PATH> path{};
    const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) {
        return; // no name, or one cut short: no folder to trust
    }
    char* const end = last_backslash(path.data());
    if (end == nullptr) {
        return;
    }
    *end = '\0';
    SetCurrentDirectoryA(path.data());
}

std::uint32_t Win32Platform::uptime_milliseconds() {
    return state_.uptime();
}

Size Win32Platform::screen_size() {
    return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

void Win32Platform::exit_process(int code) {
    ExitProcess(static_cast<UINT>(code));
}

} // namespace dravelo::win32
