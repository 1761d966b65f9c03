// The message loop and what the player does: keys are offered to the core before the system
// translates them; clicks, close requests, activation and edits reach it through the window
// procedure.
#include "platform/win32/win32_platform.h"

#include <utility>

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
    return events().on_key_down(handle_of(target), key_of(message.wParam), modifiers);
}

void Win32Platform::handle(MSG& message) {
    if ((message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) && offer_key(message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

void Win32Platform::dispatch_pending() {
    MSG message{};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam)); // stays for run_loop
            return;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

int Win32Platform::run_loop() {
    MSG message{};
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // The code posted, even where a message box's loop took the quit and posted it again
            // with another (Wine's posts 0).
            return std::exchange(state_.quit_code, std::nullopt)
                .value_or(static_cast<int>(message.wParam));
        }
        if (got == -1) {
            return -1; // not with these arguments; no loop can go on from here
        }
        handle(message);
    }
}

void Win32Platform::post_quit(int code) {
    state_.quit_code = code;
    PostQuitMessage(code);
}

// What the player does.

// The core moves the focus into the window, or onto the window itself where no control takes it.
void Win32Platform::report_activation(HWND window) {
    if (state_.reporting_activation) {
        return; // the focus the core itself puts on the window
    }
    state_.reporting_activation = true;
    events().on_activated(handle_of(window));
    state_.reporting_activation = false;
}

LRESULT CALLBACK Win32Platform::window_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }
    auto* const self = reinterpret_cast<Win32Platform*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self == nullptr) {
        return DefWindowProcW(hwnd, message, wparam, lparam);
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
            events().on_click(handle_of(sender));
            return 0;
        }
        if (code == EN_CHANGE && is_kind(sender, ControlKind::edit_box)) {
            events().on_content_changed(handle_of(sender));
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
        events().on_close_request(handle_of(hwnd));
        return 0;
    case WM_ACTIVATE:
        if (LOWORD(wparam) == WA_INACTIVE) {
            // Still before the focus leaves: the core notes where it was.
            events().on_deactivated(handle_of(hwnd));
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
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wparam, lparam);
}

} // namespace dravelo::win32
