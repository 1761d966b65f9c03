// The Win32 backend's state and the process: the windows it made, the window classes and icons,
// the clock, the screen, the program's folder, the exit.
#include "platform/win32/win32_platform.h"

#include "platform/win32/controls.h"
#include "platform/win32/uptime.h"

#include <algorithm>

namespace dravelo::win32 {

std::uint32_t system_uptime() noexcept {
    return system_uptime_clock().read();
}

WideText program_file_name(ModuleFileNameCall call) {
    // The longest name Windows has: 32767 units and the NUL.
    constexpr DWORD kLongest = 32768;
    WideText name;
    for (DWORD size = MAX_PATH;; size = std::min(2 * size, kLongest)) {
        name.resize(size);
        const DWORD length = call(nullptr, name.data(), size);
        if (length == 0) {
            return {};
        }
        if (length < size) {
            name.resize(length);
            return name;
        }
        // Cut short: the whole size was filled.
        if (size == kLongest) {
            return {};
        }
    }
}

std::wstring_view folder_of(std::wstring_view path) noexcept {
    const std::size_t backslash = path.rfind(L'\\');
    if (backslash == std::wstring_view::npos) {
        return {};
    }
    if (backslash > 0 && path[backslash - 1] == L':') {
        return path.substr(0, backslash + 1);
    }
    return path.substr(0, backslash);
}

Win32Platform::Win32Platform(HINSTANCE instance, Clock uptime) {
    state_.instance = instance;
    state_.uptime = uptime != nullptr ? uptime : system_uptime;
    state_.font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    state_.big_icon = static_cast<HICON>(LoadImageW(instance, kIconName, IMAGE_ICON, 32, 32, 0));
    state_.small_icon = static_cast<HICON>(LoadImageW(instance, kIconName, IMAGE_ICON, 16, 16, 0));

    WNDCLASSEXW window{};
    window.cbSize = sizeof(window);
    window.lpfnWndProc = window_proc;
    window.hInstance = instance;
    window.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    // In the class, the icons are the window's from its creation on. Sent to it afterwards
    // (WM_SETICON), each would have the system make the window's icon images for the display
    // again, before the window is first shown.
    window.hIcon = state_.big_icon;
    window.hIconSm = state_.small_icon;
    // The 3-D face colour, looked up each time the background is painted.
    window.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    window.lpszClassName = kWindowClass;
    state_.window_class = RegisterClassExW(&window) != 0;
    state_.label_class = register_label_class(instance, kLabelClass);
}

Win32Platform::~Win32Platform() {
    forget_destroyed();
    for (const Made& each : state_.made) {
        if (each.kind == ControlKind::window) {
            DestroyWindow(each.hwnd);
        }
    }
    state_.made.clear();
    if (state_.window_class) {
        UnregisterClassW(kWindowClass, state_.instance);
    }
    if (state_.label_class) {
        UnregisterClassW(kLabelClass, state_.instance);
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
    const WideText name = program_file_name();
    const std::wstring_view folder = folder_of(name);
    if (folder.empty()) {
        return; // no name, or one without a folder: no folder to trust
    }
    SetCurrentDirectoryW(WideText(folder).c_str());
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
