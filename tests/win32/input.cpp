/*
 * Builds the INPUT records that SendInput takes and sends them as a player would. A named key goes
 * from virtual_key_of through key_input, or chord_inputs for one with modifiers, to send. A click
 * comes from close_box_point, which probes the window with WM_NCHITTEST, then pointer_input and
 * send. let_wine_draw_frames changes a registry value that only later processes read, and
 * run_again starts such a process and waits for its exit code. Every failure is thrown as
 * GameTrouble, worded by describe_error.
 */
#include "tests/win32/input.h"

#include <array>
#include <string>
#include <utility>

namespace dravelo::win32_tests {
namespace {

// The arrows, Home and End of the block between the letters and the keypad, not the keypad's.
bool extended_key(WORD virtual_key) {
    // VK_PRIOR to VK_DOWN covers Page Up, Page Down, End, Home and the four arrows. With Insert
    // and Delete they share scan codes with the keypad, so only the extended flag marks them as
    // the other block's keys.
    return (virtual_key >= VK_PRIOR && virtual_key <= VK_DOWN) || virtual_key == VK_INSERT ||
           virtual_key == VK_DELETE;
}

LRESULT hit_test(HWND window, POINT screen) {
    DWORD_PTR result = 0;
    // SMTO_ABORTIFHUNG with a 20-second limit makes a hung window end the wait with a throw rather
    // than block the test.
    if (SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y),
                            SMTO_ABORTIFHUNG, 20'000, &result) == 0) {
        throw GameTrouble(describe_error("SendMessageTimeoutW") + " for WM_NCHITTEST");
    }
    return static_cast<LRESULT>(result);
}

} // namespace

WORD virtual_key_of(Key key) {
    switch (key) {
    case Key::tab:
        return VK_TAB;
    case Key::escape:
        return VK_ESCAPE;
    case Key::enter:
        return VK_RETURN;
    case Key::space:
        return VK_SPACE;
    case Key::f4:
        return VK_F4;
    case Key::left:
        return VK_LEFT;
    case Key::right:
        return VK_RIGHT;
    case Key::up:
        return VK_UP;
    case Key::down:
        return VK_DOWN;
    case Key::home:
        return VK_HOME;
    case Key::end:
        return VK_END;
    case Key::other:
        break;
    }
    return 0x97; // unassigned: no keyboard sends it
}

std::string describe_error(const char* what) {
    // GetLastError is read here, so this must be called right after the failing call, before any
    // other call can reset it.
    return std::string(what) + " failed (error " + std::to_string(GetLastError()) + ")";
}

INPUT key_input(WORD virtual_key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtual_key;
    // The scan code is derived from the virtual key, so the message's key data matches the key.
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(virtual_key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags =
        (up ? KEYEVENTF_KEYUP : 0U) | (extended_key(virtual_key) ? KEYEVENTF_EXTENDEDKEY : 0U);
    return input;
}

INPUT unit_input(wchar_t unit, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    // With KEYEVENTF_UNICODE the virtual key stays zero and wScan carries the unit itself.
    input.ki.wScan = static_cast<WORD>(unit);
    input.ki.dwFlags = KEYEVENTF_UNICODE | (up ? KEYEVENTF_KEYUP : 0U);
    return input;
}

std::vector<INPUT> chord_inputs(WORD virtual_key, unsigned modifiers) {
    static constexpr std::array<std::pair<unsigned, WORD>, 3> kModifierKeys{{
        {kCtrl, VK_CONTROL},
        {kShift, VK_SHIFT},
        {kAlt, VK_MENU},
    }};
    std::vector<INPUT> inputs;
    // Modifiers go down in the order Ctrl, Shift, Alt and come up in reverse. So Tab with kCtrl |
    // kShift gives six inputs: Ctrl, Shift, Tab down; Tab, Shift, Ctrl up.
    for (const auto& [modifier, key] : kModifierKeys) {
        if ((modifiers & modifier) != 0) {
            inputs.push_back(key_input(key, false));
        }
    }
    inputs.push_back(key_input(virtual_key, false));
    inputs.push_back(key_input(virtual_key, true));
    // NOLINTNEXTLINE(modernize-loop-convert): clang 14 cannot compile libstdc++ 12's views::reverse
    for (auto each = kModifierKeys.rbegin(); each != kModifierKeys.rend(); ++each) {
        if ((modifiers & each->first) != 0) {
            inputs.push_back(key_input(each->second, true));
        }
    }
    return inputs;
}

INPUT pointer_input(POINT screen, DWORD buttons) {
    // Maps a pixel onto the 0 to 65535 range of absolute moves, rounding up. On a 1920-pixel
    // screen x = 1 gives 67455 / 1920 = 35. A screen size of zero gives 0.
    const auto normalised = [](LONG at, int size) {
        return size > 0 ? static_cast<LONG>((static_cast<LONGLONG>(at) * 65536 + size - 1) / size)
                        : 0;
    };
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
    input.mi.dx = normalised(screen.x, GetSystemMetrics(SM_CXSCREEN));
    input.mi.dy = normalised(screen.y, GetSystemMetrics(SM_CYSCREEN));
    return input;
}

POINT close_box_point(HWND top_level) {
    TITLEBARINFO title_bar{};
    title_bar.cbSize = sizeof(title_bar);
    if (GetTitleBarInfo(top_level, &title_bar) == FALSE) {
        throw GameTrouble(describe_error("GetTitleBarInfo"));
    }
    const RECT& bar = title_bar.rcTitleBar;
    // Probes along the middle row of the title bar. The first loop walks left from the right edge
    // to the first HTCLOSE pixel; the second extends that stretch leftward. Each probe is a round
    // trip of WM_NCHITTEST.
    const LONG y = bar.top + (bar.bottom - bar.top) / 2;
    const auto hit = [&](LONG x) { return hit_test(top_level, {x, y}) == HTCLOSE; };
    LONG right = bar.right - 1;
    while (right >= bar.left && !hit(right)) {
        --right;
    }
    if (right < bar.left) {
        throw GameTrouble("no close box in the title bar");
    }
    LONG left = right;
    while (left > bar.left && hit(left - 1)) {
        --left;
    }
    return {left + (right - left) / 2, y};
}

void send(std::vector<INPUT> inputs) {
    const UINT sent =
        SendInput(static_cast<UINT>(inputs.size()), inputs.data(), static_cast<int>(sizeof(INPUT)));
    // An empty vector sends nothing, returns 0 and so does not throw.
    if (sent != inputs.size()) {
        throw GameTrouble(describe_error("SendInput"));
    }
}

bool let_wine_draw_frames() {
    HMODULE const ntdll = GetModuleHandleA("ntdll.dll");
    if (ntdll == nullptr || GetProcAddress(ntdll, "wine_get_version") == nullptr) {
        return false; // Windows draws its frames anyway
    }
    static constexpr char kNo[] = "N";
    std::array<char, 8> value{};
    DWORD size = value.size();
    // A value that is already "N" means nothing changes, so this program needs no second run. A
    // value longer than the buffer fails to read and is overwritten.
    if (RegGetValueA(HKEY_CURRENT_USER, "Software\\Wine\\X11 Driver", "Managed", RRF_RT_REG_SZ,
                     nullptr, value.data(), &size) == ERROR_SUCCESS &&
        std::string(value.data()) == kNo) {
        return false;
    }
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\X11 Driver", 0, nullptr, 0,
                        KEY_SET_VALUE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        return false;
    }
    RegSetValueExA(key, "Managed", 0, REG_SZ, reinterpret_cast<const BYTE*>(kNo), sizeof(kNo));
    RegCloseKey(key);
    return true;
}

int run_again() {
    std::array<wchar_t, MAX_PATH> program{};
    GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
    // CreateProcessW may write into its command line, so it gets a copy it can change.
    std::wstring command_line = GetCommandLineW();
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (CreateProcessW(program.data(), command_line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       nullptr, &startup, &process) == FALSE) {
        throw GameTrouble(describe_error("CreateProcessW"));
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    // The code stays 1 if GetExitCodeProcess fails.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

} // namespace dravelo::win32_tests
