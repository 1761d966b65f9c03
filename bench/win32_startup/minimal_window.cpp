// The floor the Win32 game's start-up is compared with: the least a Win32 program does to show the
// game's window, with the same seven controls at the same places in the same visual style (the
// game's manifest is its one resource, minimal_window.rc), and nothing else: no icon, no version
// data, no subclassing. ANSI calls throughout; the texts are GBK in the binary (built with
// -finput-charset=UTF-8 -fexec-charset=GBK), as the game's are at run time.
#include <windows.h>

namespace {

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wparam, lparam);
}

void add_control(HWND parent, const char* class_name, const char* text, DWORD style, int x, int y,
                 int width, int height, HFONT font) {
    HWND const control = CreateWindowExA(0, class_name, text, WS_CHILD | style, x, y, width, height,
                                         parent, nullptr, nullptr, nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

} // namespace

// The parameters are named as <winbase.h> declares them.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR /*lpCmdLine*/,
                   int /*nShowCmd*/) {
    WNDCLASSA window_class{};
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = hInstance;
    window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = "DraveloMinimal";
    RegisterClassA(&window_class);

    constexpr int width = 380;
    constexpr int height = 250;
    HWND const window = CreateWindowExA(0, window_class.lpszClassName, "Dravelo3.0",
                                        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX,
                                        (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                        (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                                        nullptr, nullptr, hInstance, nullptr);

    // In the game's order, so that z-order and tab order match too.
    auto* const font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    constexpr DWORD edit_style = WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
    add_control(window, "EDIT", "", edit_style, 64, 184, 88, 20, font); // hidden
    add_control(window, "BUTTON", "作弊", WS_VISIBLE | WS_TABSTOP, 176, 184, 56, 16, font);
    add_control(window, "BUTTON", "", WS_VISIBLE | WS_TABSTOP, 88, 56, 42, 8, font);
    add_control(window, "STATIC", "提示：", WS_VISIBLE, 48, 48, 40, 24, font);
    add_control(window, "BUTTON", "按钮", WS_VISIBLE | WS_TABSTOP, 176, 72, 80, 40, font);
    add_control(window, "STATIC", "系统已经藏好一个0-99的数，猜猜这个数是多少吧。", WS_VISIBLE, 40,
                8, 296, 40, font);
    add_control(window, "EDIT", "", WS_VISIBLE | edit_style, 48, 80, 96, 32, font);

    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);

    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return static_cast<int>(message.wParam);
}
