#include "platform/win32/win32_platform.h"

#include "app/runtime.h"
#include "platform/win32/controls.h"
#include "values/fatal.h"
#include "values/message_box.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>

namespace dravelo::win32 {
namespace {

Key key_of(WPARAM virtual_key) {
    switch (virtual_key) {
    case VK_TAB:
        return Key::tab;
    case VK_ESCAPE:
        return Key::escape;
    case VK_RETURN:
        return Key::enter;
    case VK_SPACE:
        return Key::space;
    case VK_F4:
        return Key::f4;
    case VK_LEFT:
        return Key::left;
    case VK_RIGHT:
        return Key::right;
    case VK_UP:
        return Key::up;
    case VK_DOWN:
        return Key::down;
    case VK_HOME:
        return Key::home;
    case VK_END:
        return Key::end;
    default:
        return Key::other;
    }
}

bool held(int virtual_key) {
    return GetKeyState(virtual_key) < 0;
}

} // namespace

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

// Windows.

SystemWindow Win32Platform::create_window(const WindowDescription& description) {
    if (!state_.window_class) {
        return SystemWindow::none;
    }
    forget_destroyed();
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    if (description.resizable) {
        style |= WS_THICKFRAME;
    }
    if (description.minimizable) {
        style |= WS_MINIMIZEBOX;
    }
    if (description.maximizable) {
        style |= WS_MAXIMIZEBOX;
    }
    const Rect& outer = description.outer;
    HWND const window = CreateWindowExA(
        0, kWindowClass, description.title != nullptr ? description.title : "", style, outer.left,
        outer.top, outer.width, outer.height, nullptr, nullptr, state_.instance, this);
    if (window == nullptr) {
        return SystemWindow::none;
    }
    state_.made.push_back({window, ControlKind::window});
    if (state_.big_icon != nullptr) {
        SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(state_.big_icon));
    }
    if (state_.small_icon != nullptr) {
        SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(state_.small_icon));
    }
    return handle_of(window);
}

SystemWindow Win32Platform::create_control(SystemWindow parent,
                                           const ControlDescription& description) {
    HWND const owner = hwnd_of(parent);
    if (!is_kind(owner, ControlKind::window) || IsWindow(owner) == FALSE) {
        return SystemWindow::none;
    }
    forget_destroyed();
    const char* class_name = nullptr;
    DWORD style = WS_CHILD;
    DWORD extended = 0;
    switch (description.kind) {
    case ControlKind::edit_box:
        class_name = "EDIT";
        style |= ES_LEFT | ES_AUTOHSCROLL;
        extended = WS_EX_CLIENTEDGE;
        break;
    case ControlKind::push_button:
        class_name = "BUTTON";
        style |= BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER | BS_VCENTER;
        break;
    case ControlKind::label:
        if (!state_.label_class) {
            return SystemWindow::none;
        }
        class_name = kLabelClass;
        break;
    case ControlKind::window:
        return SystemWindow::none; // a window is never a child here
    }
    if (description.tab_stop) {
        style |= WS_TABSTOP;
    }
    if (description.disabled) {
        style |= WS_DISABLED;
    }
    const Rect& outer = description.outer;
    // The control id is the child window's id, so GetDlgItem and GetDlgCtrlID know it.
    HWND const control = CreateWindowExA(
        extended, class_name, description.text != nullptr ? description.text : "", style,
        outer.left, outer.top, std::max(outer.width, 0), std::max(outer.height, 0), owner,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(description.id)), state_.instance, nullptr);
    if (control == nullptr) {
        return SystemWindow::none;
    }
    state_.made.push_back({control, description.kind});
    if (description.kind == ControlKind::edit_box) {
        centre_edit_text(control); // before the font, which then sets the bands
    }
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(state_.font), FALSE);
    return handle_of(control);
}

void Win32Platform::destroy(SystemWindow window) {
    HWND const target = hwnd_of(window);
    if (find(target) != nullptr) {
        DestroyWindow(target);
    }
    forget_destroyed();
}

bool Win32Platform::exists(SystemWindow window) {
    HWND const target = hwnd_of(window);
    return find(target) != nullptr && IsWindow(target) != FALSE;
}

void Win32Platform::place_below(SystemWindow control, SystemWindow above) {
    HWND const insert_after = above == SystemWindow::none ? HWND_TOP : hwnd_of(above);
    SetWindowPos(hwnd_of(control), insert_after, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void Win32Platform::show(SystemWindow window, ShowMode mode) {
    int command = SW_SHOW;
    switch (mode) {
    case ShowMode::hide:
        command = SW_HIDE;
        break;
    case ShowMode::show_without_activating:
        command = SW_SHOWNA;
        break;
    case ShowMode::show:
        command = SW_SHOW; // activates: WM_ACTIVATE reaches the core before this returns
        break;
    }
    ShowWindow(hwnd_of(window), command);
}

bool Win32Platform::is_visible(SystemWindow window) {
    return IsWindowVisible(hwnd_of(window)) != FALSE;
}

void Win32Platform::set_enabled(SystemWindow window, bool enabled) {
    EnableWindow(hwnd_of(window), enabled ? TRUE : FALSE);
}

bool Win32Platform::is_enabled(SystemWindow window) {
    return IsWindowEnabled(hwnd_of(window)) != FALSE;
}

Rect Win32Platform::outer_rect(SystemWindow window) {
    HWND const target = hwnd_of(window);
    RECT outer{};
    if (GetWindowRect(target, &outer) == FALSE) {
        return {};
    }
    if ((GetWindowLongPtrA(target, GWL_STYLE) & WS_CHILD) != 0) {
        // A control's rectangle is in its parent's client area.
        MapWindowPoints(nullptr, GetParent(target), reinterpret_cast<POINT*>(&outer), 2);
    }
    return {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
}

void Win32Platform::set_outer_rect(SystemWindow window, Rect rect) {
    SetWindowPos(hwnd_of(window), nullptr, rect.left, rect.top, std::max(rect.width, 0),
                 std::max(rect.height, 0), SWP_NOZORDER | SWP_NOACTIVATE);
}

std::int32_t Win32Platform::minimum_edit_height() {
    return line_height(state_.font) + 2 * GetSystemMetrics(SM_CYEDGE);
}

// Texts.

std::size_t Win32Platform::text_length(SystemWindow window) {
    const int length = GetWindowTextLengthA(hwnd_of(window));
    return length > 0 ? static_cast<std::size_t>(length) : 0;
}

std::size_t Win32Platform::get_text(SystemWindow window, char* buffer, std::size_t capacity) {
    if (capacity == 0) {
        return 0;
    }
    const int room = static_cast<int>(std::min<std::size_t>(capacity, INT_MAX));
    const int copied = GetWindowTextA(hwnd_of(window), buffer, room);
    if (copied <= 0) {
        buffer[0] = '\0';
        return 0;
    }
    return static_cast<std::size_t>(copied);
}

void Win32Platform::set_text(SystemWindow window, const char* text) {
    // An edit box reports EN_CHANGE while this runs (WM_COMMAND is sent, not posted).
    SetWindowTextA(hwnd_of(window), text != nullptr ? text : "");
}

// Focus.

void Win32Platform::set_focus(SystemWindow window) {
    SetFocus(hwnd_of(window));
}

SystemWindow Win32Platform::focus() {
    return handle_of(GetFocus());
}

// Activation.

bool Win32Platform::any_window_active() {
    return GetForegroundWindow() != nullptr;
}

void Win32Platform::activate(SystemWindow window) {
    SetForegroundWindow(hwnd_of(window)); // WM_ACTIVATE reaches the core before this returns
}

// Message box.

BoxResult Win32Platform::message_box(SystemWindow owner, const char* text, const char* caption,
                                     std::uint32_t style) {
    // A quit posted while the box is open ends its loop, which posts the quit again for ours.
    const int result = MessageBoxA(hwnd_of(owner), text != nullptr ? text : "",
                                   caption != nullptr ? caption : "", style);
    return static_cast<BoxResult>(result); // IDOK ... IDNO, or 0 when no box could be shown
}

// Message loop.

// Offers a key going down to the core, for the window it is addressed to or the nearest of its
// parents that is ours. True: consumed.
bool Win32Platform::offer_key(const MSG& message) {
    HWND target = message.hwnd;
    while (target != nullptr && find(target) == nullptr) {
        target = GetAncestor(target, GA_PARENT);
    }
    if (target == nullptr) {
        return false;
    }
    const Modifiers modifiers{held(VK_CONTROL), held(VK_SHIFT), held(VK_MENU)};
    return platform_events().on_key_down(handle_of(target), key_of(message.wParam), modifiers);
}

void Win32Platform::handle(MSG& message) {
    if ((message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) && offer_key(message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

void Win32Platform::dispatch_pending() {
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam)); // stays for run_loop
            return;
        }
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

int Win32Platform::run_loop() {
    MSG message{};
    for (;;) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        if (got == 0) {
            return static_cast<int>(message.wParam);
        }
        if (got == -1) {
            return -1; // not with these arguments; no loop can go on from here
        }
        handle(message);
    }
}

void Win32Platform::post_quit(int code) {
    PostQuitMessage(code);
}

// What the player does.

// The core moves the focus into the window, or onto the window itself where no control takes it.
void Win32Platform::report_activation(HWND window) {
    if (state_.reporting_activation) {
        return; // the focus the core itself puts on the window
    }
    state_.reporting_activation = true;
    platform_events().on_activated(handle_of(window));
    state_.reporting_activation = false;
}

LRESULT CALLBACK Win32Platform::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lparam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* const self = reinterpret_cast<Win32Platform*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcA(hwnd, message, wparam, lparam);
    }
    return self->window_message(hwnd, message, wparam, lparam);
}

LRESULT Win32Platform::window_message(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_COMMAND: {
        // A control's notification, handed back to the control that sent it.
        HWND const sender = reinterpret_cast<HWND>(lparam);
        const WORD code = HIWORD(wparam);
        if (code == BN_CLICKED && is_kind(sender, ControlKind::push_button)) {
            platform_events().on_click(handle_of(sender));
            return 0;
        }
        if (code == EN_CHANGE && is_kind(sender, ControlKind::edit_box)) {
            platform_events().on_content_changed(handle_of(sender));
            return 0;
        }
        break;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
        // Edit boxes are black on white whatever the system colours.
        if (is_kind(reinterpret_cast<HWND>(lparam), ControlKind::edit_box)) {
            HDC const dc = reinterpret_cast<HDC>(wparam);
            SetTextColor(dc, RGB(0, 0, 0));
            SetBkColor(dc, RGB(255, 255, 255));
            return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
        }
        break;
    case WM_CLOSE:
        // The core decides; the default would destroy the window.
        platform_events().on_close_request(handle_of(hwnd));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wparam) == WA_INACTIVE) {
            // Still before the focus leaves: the core notes where it was.
            platform_events().on_deactivated(handle_of(hwnd));
            return 0;
        }
        if (HIWORD(wparam) != 0) {
            break; // minimised: the focus comes in with WM_SETFOCUS when it is restored
        }
        report_activation(hwnd);
        return 0;
    case WM_SETFOCUS:
        // The window itself got the focus (restored, or its focused control hidden): passed on.
        report_activation(hwnd);
        return 0;
    case WM_NCDESTROY:
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, message, wparam, lparam);
}

} // namespace dravelo::win32
