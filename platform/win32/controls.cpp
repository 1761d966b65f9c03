#include "platform/win32/controls.h"

#include "platform/classic_window.h"

#include <cstdlib>
#include <memory>

namespace dravelo::win32 {
namespace {

struct FreeMemory {
    void operator()(void* memory) const noexcept { std::free(memory); }
};

// Labels keep the font they were given in their window's extra bytes.
constexpr int kLabelFontSlot = 0;

HFONT default_gui_font() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The default GUI font's line height, once measured.
int default_gui_line = 0;

// Measured on the screen's device context, as the system's controls lay their text out.
int measure_line(HFONT font) {
    HDC const dc = GetDC(nullptr);
    if (dc == nullptr) {
        return 0;
    }
    HGDIOBJ const old_font = SelectObject(dc, font);
    TEXTMETRICW metrics{};
    const bool measured = GetTextMetricsW(dc, &metrics) != FALSE;
    SelectObject(dc, old_font);
    ReleaseDC(nullptr, dc);
    return measured ? static_cast<int>(metrics.tmHeight) : 0;
}

classic::Colour colour_of(COLORREF colour) {
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

// The system colours are read at each paint, so that the label follows a change of scheme.
COLORREF label_text_colour() {
    const classic::Colour text = classic::label_text_colour(colour_of(GetSysColor(COLOR_BTNFACE)),
                                                            colour_of(GetSysColor(COLOR_BTNTEXT)));
    return RGB(text.red, text.green, text.blue);
}

HFONT label_font(HWND label) {
    auto* const font = reinterpret_cast<HFONT>(GetWindowLongPtrW(label, kLabelFontSlot));
    return font != nullptr ? font : default_gui_font();
}

void paint_label(HWND label) {
    PAINTSTRUCT paint{};
    HDC const dc = BeginPaint(label, &paint);
    if (dc == nullptr) {
        return;
    }
    RECT area{};
    GetClientRect(label, &area);
    // COLOR_BTNFACE is looked up at each paint, so the label follows the system setting.
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));

    // From the C heap: where it has no memory the label shows no text. (The core's heap would
    // make that the fatal error, even while its own box is open; operator new(std::nothrow) is
    // the throwing one in a try block, and would bring the exception machinery into the program.)
    const int length = GetWindowTextLengthW(label);
    const std::unique_ptr<wchar_t, FreeMemory> text(static_cast<wchar_t*>(
        std::malloc((static_cast<std::size_t>(length) + 1) * sizeof(wchar_t))));
    const int copied = text != nullptr ? GetWindowTextW(label, text.get(), length + 1) : 0;
    if (copied > 0) {
        HGDIOBJ const old_font = SelectObject(dc, label_font(label));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, IsWindowEnabled(label) != FALSE ? label_text_colour()
                                                         : GetSysColor(COLOR_GRAYTEXT));
        // Without DT_NOCLIP the text is cut off at the label's edge; DT_NOPREFIX: plain text,
        // an '&' is shown as it is.
        DrawTextW(dc, text.get(), copied, &area,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        SelectObject(dc, old_font);
    }
    EndPaint(label, &paint);
}

LRESULT CALLBACK label_proc(HWND label, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_ERASEBKGND:
        return TRUE; // WM_PAINT fills the whole label
    case WM_PAINT:
        paint_label(label);
        return 0;
    case WM_SETFONT:
        SetWindowLongPtrW(label, kLabelFontSlot, static_cast<LONG_PTR>(wparam));
        if (LOWORD(lparam) != 0) {
            InvalidateRect(label, nullptr, FALSE);
        }
        return 0;
    case WM_GETFONT:
        return GetWindowLongPtrW(label, kLabelFontSlot);
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcW(label, message, wparam, lparam);
        InvalidateRect(label, nullptr, FALSE);
        return result;
    }
    case WM_ENABLE:
        InvalidateRect(label, nullptr, FALSE);
        return 0;
    default:
        return DefWindowProcW(label, message, wparam, lparam);
    }
}

// The edit box's own window procedure, kept in its user data while it is subclassed.
WNDPROC edit_class_proc(HWND edit) {
    return reinterpret_cast<WNDPROC>(GetWindowLongPtrW(edit, GWLP_USERDATA));
}

int edit_line_height(HWND edit) {
    auto* const font = reinterpret_cast<HFONT>(SendMessageW(edit, WM_GETFONT, 0, 0));
    return line_height(font != nullptr ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
}

// `client`, what the edge leaves, narrowed to one line in its middle; the division truncates.
void centre_vertically(RECT& client, int line) {
    const LONG inner = client.bottom - client.top;
    if (line <= 0 || inner <= line) {
        return;
    }
    client.top += (inner - line) / 2;
    client.bottom = client.top + line;
}

// The frame is computed afresh: a new font may need other bands.
void recompute_frame(HWND edit) {
    SetWindowPos(edit, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The bands between the edge and the text area, in the brush the box paints its text area with.
void paint_bands(HWND edit) {
    RECT window{};
    GetWindowRect(edit, &window);
    RECT client{};
    GetClientRect(edit, &client);
    MapWindowPoints(edit, nullptr, reinterpret_cast<POINT*>(&client), 2);
    OffsetRect(&client, -window.left, -window.top);
    const int edge = GetSystemMetrics(SM_CYEDGE);
    const RECT above{client.left, edge, client.right, client.top};
    const RECT below{client.left, client.bottom, client.right, window.bottom - window.top - edge};
    if (above.bottom <= above.top && below.bottom <= below.top) {
        return;
    }
    HDC const dc = GetWindowDC(edit);
    if (dc == nullptr) {
        return;
    }
    // As the box asks for its own background: a box that takes no input asks as a static would.
    const bool editable =
        IsWindowEnabled(edit) != FALSE && (GetWindowLongPtrW(edit, GWL_STYLE) & ES_READONLY) == 0;
    auto* brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(edit), editable ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC,
                     reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit)));
    if (brush == nullptr) {
        brush = GetSysColorBrush(COLOR_WINDOW);
    }
    if (above.bottom > above.top) {
        FillRect(dc, &above, brush);
    }
    if (below.bottom > below.top) {
        FillRect(dc, &below, brush);
    }
    ReleaseDC(edit, dc);
}

LRESULT CALLBACK centred_edit_proc(HWND edit, UINT message, WPARAM wparam, LPARAM lparam) {
    const WNDPROC own = edit_class_proc(edit);
    if (own == nullptr) {
        return DefWindowProcW(edit, message, wparam, lparam);
    }
    switch (message) {
    case WM_NCCALCSIZE: {
        const LRESULT result = CallWindowProcW(own, edit, message, wparam, lparam);
        RECT& client = wparam != FALSE ? reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam)->rgrc[0]
                                       : *reinterpret_cast<RECT*>(lparam);
        centre_vertically(client, edit_line_height(edit));
        return result;
    }
    case WM_NCPAINT: {
        const LRESULT result = CallWindowProcW(own, edit, message, wparam, lparam);
        paint_bands(edit);
        return result;
    }
    case WM_SETFONT: {
        const LRESULT result = CallWindowProcW(own, edit, message, wparam, lparam);
        recompute_frame(edit);
        return result;
    }
    case WM_ENABLE: {
        const LRESULT result = CallWindowProcW(own, edit, message, wparam, lparam);
        RedrawWindow(edit, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        return result;
    }
    case WM_SETCURSOR:
        // The bands belong to the box: the text cursor there too, as over the text.
        if (reinterpret_cast<HWND>(wparam) == edit && LOWORD(lparam) != HTCLIENT &&
            LOWORD(lparam) != static_cast<WORD>(HTERROR)) {
            SetCursor(LoadCursorW(nullptr, IDC_IBEAM));
            return TRUE;
        }
        break;
    case WM_NCDESTROY:
        SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
        SetWindowLongPtrW(edit, GWLP_USERDATA, 0);
        break;
    default:
        break;
    }
    return CallWindowProcW(own, edit, message, wparam, lparam);
}

} // namespace

bool register_label_class(HINSTANCE instance, const wchar_t* class_name) {
    WNDCLASSEXW label{};
    label.cbSize = sizeof(label);
    label.style = CS_HREDRAW | CS_VREDRAW; // the text is centred: a new size redraws it all
    label.lpfnWndProc = label_proc;
    label.cbWndExtra = sizeof(LONG_PTR);
    label.hInstance = instance;
    label.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    label.lpszClassName = class_name;
    return RegisterClassExW(&label) != 0;
}

void centre_edit_text(HWND edit) {
    SetWindowLongPtrW(edit, GWLP_USERDATA, GetWindowLongPtrW(edit, GWLP_WNDPROC));
    SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&centred_edit_proc));
}

int line_height(HFONT font) {
    if (font != default_gui_font()) {
        return measure_line(font);
    }
    // The default GUI font is a stock object, the same for the whole life of the process: it is
    // measured once, however many boxes ask. One GUI thread, so no guard (0: not measured yet).
    if (default_gui_line == 0) {
        default_gui_line = measure_line(font);
    }
    return default_gui_line;
}

} // namespace dravelo::win32
