// Windows and controls: creating, placing, showing, texts, focus and activation.
#include "platform/win32/controls.h"
#include "platform/win32/win32_platform.h"

#include <algorithm>

namespace dravelo::win32 {
namespace {

// The UTF-16 form of a text of the core; the absent text is "".
WideText wide(const char* text) {
    // The result is a temporary: callers use its c_str() only within the same full expression, as
    // in CreateWindowExW and SetWindowTextW below.
    return from_gbk(text != nullptr ? text : "");
}

// The text a window shows, as the window holds it.
WideText text_of(HWND window) {
    const int length = GetWindowTextLengthW(window); // may be more than the text, never less
    if (length <= 0) {
        return {};
    }
    // One extra unit for the NUL that GetWindowTextW writes; passing length + 1 as its size lets
    // it copy the whole text.
    WideText text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = GetWindowTextW(window, text.data(), length + 1);
    // Shrink to the units actually copied, since length may overstate; a failed copy returning 0
    // gives the empty text.
    text.resize(copied > 0 ? static_cast<std::size_t>(copied) : 0);
    return text;
}

} // namespace

// Windows.

SystemWindow Win32Platform::create_window(const WindowDescription& description) {
    // Without the registered class CreateWindowExW could only fail, so no window is attempted.
    if (!state_.window_class) {
        return SystemWindow::none;
    }
    // find returns the first entry with a handle, so a stale entry whose handle the system reuses
    // for this window must go before the new one is added.
    forget_destroyed();
    // Caption and system menu are always there; for example, resizable and minimizable alone add
    // WS_THICKFRAME and WS_MINIMIZEBOX to them.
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
    // The last argument, this object, becomes the creation data that the window procedure receives
    // in WM_NCCREATE and WM_CREATE.
    HWND const window = CreateWindowExW(0, kWindowClass, wide(description.title).c_str(), style,
                                        outer.left, outer.top, outer.width, outer.height, nullptr,
                                        nullptr, state_.instance, this);
    if (window == nullptr) {
        return SystemWindow::none;
    }
    state_.made.push_back({window, ControlKind::window});
    return handle_of(window);
}

SystemWindow Win32Platform::create_control(SystemWindow parent,
                                           const ControlDescription& description) {
    HWND const owner = hwnd_of(parent);
    // The parent must be listed as a window this backend made and must still exist; a control or a
    // destroyed handle gives none.
    if (!is_kind(owner, ControlKind::window) || IsWindow(owner) == FALSE) {
        return SystemWindow::none;
    }
    forget_destroyed();
    const wchar_t* class_name = nullptr;
    DWORD style = WS_CHILD;
    DWORD extended = 0;
    switch (description.kind) {
    case ControlKind::edit_box:
        class_name = L"EDIT";
        style |= ES_LEFT | ES_AUTOHSCROLL;
        extended = WS_EX_CLIENTEDGE;
        break;
    case ControlKind::push_button:
        class_name = L"BUTTON";
        style |= BS_PUSHBUTTON | BS_MULTILINE | BS_CENTER | BS_VCENTER;
        break;
    case ControlKind::label:
        // The label class may have failed to register in the constructor.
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
    HWND const control = CreateWindowExW(
        extended, class_name, wide(description.text).c_str(), style, outer.left, outer.top,
        std::max(outer.width, 0), std::max(outer.height, 0), owner,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(description.id)), state_.instance, nullptr);
    if (control == nullptr) {
        return SystemWindow::none;
    }
    state_.made.push_back({control, description.kind});
    if (description.kind == ControlKind::edit_box) {
        centre_edit_text(control); // before the font, which then sets the bands
    }
    // The style has no WS_VISIBLE, so the control is hidden until shown and FALSE skips the
    // redraw.
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(state_.font), FALSE);
    return handle_of(control);
}

void Win32Platform::destroy(SystemWindow window) {
    HWND const target = hwnd_of(window);
    // Only handles this backend made are destroyed. Forgetting afterwards also drops the children
    // DestroyWindow took with their parent.
    if (find(target) != nullptr) {
        DestroyWindow(target);
    }
    forget_destroyed();
}

bool Win32Platform::exists(SystemWindow window) {
    HWND const target = hwnd_of(window);
    // Listed and still alive: a listed handle the system destroyed on its own counts as gone.
    return find(target) != nullptr && IsWindow(target) != FALSE;
}

void Win32Platform::place_below(SystemWindow control, SystemWindow above) {
    // SetWindowPos puts the control right after `above` in the z-order, so it is drawn beneath it;
    // none puts it on top.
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
    // For a handle that is no window, the result is the empty rectangle.
    if (GetWindowRect(target, &outer) == FALSE) {
        return {};
    }
    if ((GetWindowLongPtrW(target, GWL_STYLE) & WS_CHILD) != 0) {
        // A control's rectangle is in its parent's client area.
        MapWindowPoints(nullptr, GetParent(target), reinterpret_cast<POINT*>(&outer), 2);
    }
    // Edges become a size: left 10 and right 110 give a width of 100.
    return {outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top};
}

void Win32Platform::set_outer_rect(SystemWindow window, Rect rect) {
    // SWP_NOZORDER keeps the order place_below set; negative sizes become 0.
    SetWindowPos(hwnd_of(window), nullptr, rect.left, rect.top, std::max(rect.width, 0),
                 std::max(rect.height, 0), SWP_NOZORDER | SWP_NOACTIVATE);
}

std::int32_t Win32Platform::minimum_edit_height() {
    // One text line of the font plus the sunken edge that WS_EX_CLIENTEDGE draws above and below;
    // a line of 13 and an edge of 2 give 17.
    return line_height(state_.font) + 2 * GetSystemMetrics(SM_CYEDGE);
}

// Texts.

std::size_t Win32Platform::text_length(SystemWindow window) {
    // Counted in GBK bytes, not UTF-16 units: a Chinese character is one unit but two bytes.
    return gbk_size(text_of(hwnd_of(window)));
}

std::size_t Win32Platform::get_text(SystemWindow window, char* buffer, std::size_t capacity) {
    // Converted as in text_length, so the size reported there matches what is copied here.
    return copy_for_get_text(to_gbk(text_of(hwnd_of(window))), buffer, capacity);
}

void Win32Platform::set_text(SystemWindow window, const char* text) {
    // An edit box reports EN_CHANGE while this runs (WM_COMMAND is sent, not posted).
    SetWindowTextW(hwnd_of(window), wide(text).c_str());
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
    // True while any program's window is in the foreground; false only when no window is active at
    // all.
    return GetForegroundWindow() != nullptr;
}

void Win32Platform::activate(SystemWindow window) {
    SetForegroundWindow(hwnd_of(window)); // WM_ACTIVATE reaches the core before this returns
}

} // namespace dravelo::win32
