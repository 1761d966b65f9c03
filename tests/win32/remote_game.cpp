#include "tests/win32/remote_game.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace dravelo::win32_tests {
namespace {

// Marks a point in the game's input: once the game's thread has taken this key, it has handled
// everything given before it, since keys and mouse buttons reach it through one queue, in order.
// A virtual key that no key of any keyboard sends (0x97 is unassigned): neither the game nor its
// controls do anything with it, and Wine, which brings its key states in line with the X
// server's keyboard whenever the pointer enters a window, leaves it alone (it did not leave F24
// alone: the marker went down and up again before it could be seen).
constexpr WORD kMarkerKey = 0x97;

struct WindowSearch {
    DWORD process_id = 0;
    const wchar_t* class_name = nullptr;
    bool shown_only = false;
    HWND found = nullptr;
};

BOOL CALLBACK find_window(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner == search->process_id && is_class(window, search->class_name) &&
        (!search->shown_only || IsWindowVisible(window) != FALSE)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK collect_box(HWND window, LPARAM parameter) {
    if (IsWindowVisible(window) != FALSE && is_class(window, kMessageBoxClass)) {
        reinterpret_cast<std::vector<HWND>*>(parameter)->push_back(window);
    }
    return TRUE;
}

GUITHREADINFO thread_info(DWORD thread_id) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (GetGUIThreadInfo(thread_id, &info) == FALSE) {
        return GUITHREADINFO{};
    }
    return info;
}

DWORD_PTR send_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    DWORD_PTR result = 0;
    if (SendMessageTimeoutW(window, message, wparam, lparam, SMTO_ABORTIFHUNG, kWaitTimeoutMs,
                            &result) == 0) {
        throw GameTrouble(describe_error("SendMessageTimeoutW") + " for message " +
                          std::to_string(message));
    }
    return result;
}

} // namespace

namespace {

std::wstring wide_of(std::string_view text, UINT code_page) {
    const int length = static_cast<int>(text.size());
    const int size = MultiByteToWideChar(code_page, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
    if (size > 0) {
        MultiByteToWideChar(code_page, 0, text.data(), length, wide.data(), size);
    }
    return wide;
}

std::string narrow_of(const std::wstring& wide, UINT code_page) {
    const int length = static_cast<int>(wide.size());
    const int size =
        WideCharToMultiByte(code_page, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    if (size > 0) {
        WideCharToMultiByte(code_page, 0, wide.data(), length, text.data(), size, nullptr, nullptr);
    }
    return text;
}

} // namespace

std::wstring wide_of(std::string_view utf8) {
    return wide_of(utf8, CP_UTF8);
}

std::string utf8_of(std::wstring_view wide) {
    return narrow_of(std::wstring(wide), CP_UTF8);
}

std::wstring class_of(HWND window) {
    std::array<wchar_t, 64> name{};
    const int length = GetClassNameW(window, name.data(), static_cast<int>(name.size()));
    return {name.data(), static_cast<std::size_t>(length > 0 ? length : 0)};
}

bool is_class(HWND window, const wchar_t* name) {
    return lstrcmpiW(class_of(window).c_str(), name) == 0;
}

HWND top_window_of(DWORD process_id, const wchar_t* class_name, bool shown_only) {
    WindowSearch search{process_id, class_name, shown_only, nullptr};
    EnumWindows(find_window, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool wait_until(const std::function<bool()>& done, DWORD timeout_ms) {
    const ULONGLONG start = GetTickCount64();
    while (!done()) {
        if (GetTickCount64() - start >= timeout_ms) {
            return done();
        }
        Sleep(1);
    }
    return true;
}

RemoteGame::RemoteGame(const std::string& path, const std::string& arguments) {
    std::string program = path;
    std::replace(program.begin(), program.end(), '/', '\\');
    const std::wstring wide_program = wide_of(program);
    std::wstring command_line = L'"' + wide_program + L'"';
    if (!arguments.empty()) {
        command_line += L' ' + wide_of(arguments);
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    if (CreateProcessW(wide_program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0,
                       nullptr, nullptr, &startup, &process_) == FALSE) {
        throw GameTrouble(describe_error("CreateProcessW") + " for " + program);
    }
    try {
        // Up as a player first sees it: shown, active, a control focused.
        HWND found = nullptr;
        const bool shown = wait_until(
            [&] {
                if (WaitForSingleObject(process_.hProcess, 0) == WAIT_OBJECT_0) {
                    return true;
                }
                if (found == nullptr) {
                    found = top_window_of(process_.dwProcessId, kGameWindowClass);
                }
                if (found == nullptr || IsWindowVisible(found) == FALSE) {
                    return false;
                }
                const GUITHREADINFO info = thread_info(GetWindowThreadProcessId(found, nullptr));
                return info.hwndActive == found && info.hwndFocus != nullptr &&
                       IsChild(found, info.hwndFocus) != FALSE;
            },
            kStartTimeoutMs);
        DWORD code = 0;
        if (GetExitCodeProcess(process_.hProcess, &code) != FALSE && code != STILL_ACTIVE) {
            throw GameTrouble(program + " ended with exit code " + std::to_string(code) +
                              " before its window was shown");
        }
        if (!shown) {
            throw GameTrouble(found == nullptr
                                  ? program + " showed no window of class " +
                                        utf8_of(kGameWindowClass)
                                  : program + ": the game window never became active with a "
                                              "control focused");
        }
        window_ = found;
        thread_id_ = GetWindowThreadProcessId(window_, nullptr);
        // Shares the game's input state, so that `settle` can read when the game took a key.
        if (AttachThreadInput(GetCurrentThreadId(), thread_id_, TRUE) == FALSE) {
            throw GameTrouble(describe_error("AttachThreadInput"));
        }
        settle();
    } catch (...) {
        end();
        throw;
    }
}

RemoteGame::~RemoteGame() {
    end();
}

void RemoteGame::end() {
    if (process_.hProcess == nullptr) {
        return;
    }
    if (WaitForSingleObject(process_.hProcess, 0) != WAIT_OBJECT_0) {
        if (window_ != nullptr && IsWindow(window_) != FALSE) {
            PostMessageW(window_, WM_CLOSE, 0, 0);
        }
        if (WaitForSingleObject(process_.hProcess, kWaitTimeoutMs) != WAIT_OBJECT_0) {
            TerminateProcess(process_.hProcess, 1);
            WaitForSingleObject(process_.hProcess, kWaitTimeoutMs);
        }
    }
    CloseHandle(process_.hThread);
    CloseHandle(process_.hProcess);
    process_ = {};
}

HWND RemoteGame::control(int id) const {
    return GetDlgItem(window_, id);
}

bool RemoteGame::running() const {
    // A window being destroyed is hidden first, while its handle still holds for a moment: that
    // game has ended for the player, and what is left of the window is not to be read.
    return window_ != nullptr && IsWindow(window_) != FALSE && IsWindowVisible(window_) != FALSE;
}

std::optional<DWORD> RemoteGame::wait_for_exit(DWORD timeout_ms) {
    if (WaitForSingleObject(process_.hProcess, timeout_ms) != WAIT_OBJECT_0) {
        return std::nullopt;
    }
    DWORD code = 0;
    if (GetExitCodeProcess(process_.hProcess, &code) == FALSE) {
        throw GameTrouble(describe_error("GetExitCodeProcess"));
    }
    return code;
}

HWND RemoteGame::focus() const {
    return thread_info(thread_id_).hwndFocus;
}

HWND RemoteGame::active() const {
    return thread_info(thread_id_).hwndActive;
}

std::string RemoteGame::text(HWND window) {
    // The length is in UTF-16 units or more; the copy says how much it wrote.
    const DWORD_PTR length = send_message(window, WM_GETTEXTLENGTH, 0, 0);
    std::wstring buffer(length + 1, L'\0');
    const DWORD_PTR copied =
        send_message(window, WM_GETTEXT, buffer.size(), reinterpret_cast<LPARAM>(buffer.data()));
    buffer.resize(copied < buffer.size() ? copied : 0);
    return utf8_of(buffer);
}

RECT RemoteGame::outer_rect(HWND window) {
    RECT rect{};
    if (GetWindowRect(window, &rect) == FALSE) {
        throw GameTrouble(describe_error("GetWindowRect"));
    }
    return rect;
}

RECT RemoteGame::rect_in_client(HWND control) const {
    RECT rect = outer_rect(control);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

std::vector<HWND> RemoteGame::open_boxes() const {
    std::vector<HWND> boxes;
    EnumThreadWindows(thread_id_, collect_box, reinterpret_cast<LPARAM>(&boxes));
    return boxes;
}

std::string RemoteGame::box_text(HWND box) {
    HWND const text_control = GetDlgItem(box, kMessageBoxTextId);
    if (text_control == nullptr) {
        throw GameTrouble("the message box has no text control");
    }
    return text(text_control);
}

std::string RemoteGame::caption(HWND top_level) {
    std::array<wchar_t, 512> buffer{};
    const int length = GetWindowTextW(top_level, buffer.data(), static_cast<int>(buffer.size()));
    return utf8_of({buffer.data(), static_cast<std::size_t>(length > 0 ? length : 0)});
}

void RemoteGame::settle() {
    for (const bool down : {true, false}) {
        if (!running()) {
            return; // a game that has closed takes no more keys
        }
        send({key_input(kMarkerKey, !down)});
        // The game's key state is this thread's too: it changes as the game takes the key.
        const bool taken =
            wait_until([&] { return (GetKeyState(kMarkerKey) < 0) == down || !running(); });
        if (!taken) {
            const GUITHREADINFO info = thread_info(thread_id_);
            throw GameTrouble(
                "the game took no input for " + std::to_string(kWaitTimeoutMs) +
                " ms (the game's active window: \"" + caption(info.hwndActive) + "\", its focus: " +
                (info.hwndFocus != nullptr ? utf8_of(class_of(info.hwndFocus)) : "none") +
                ", the foreground window: \"" + caption(GetForegroundWindow()) + "\")");
        }
    }
}

void RemoteGame::press(WORD virtual_key, unsigned modifiers) {
    send(chord_inputs(virtual_key, modifiers));
    settle();
}

void RemoteGame::type(std::string_view text) {
    const std::wstring units = wide_of(text);
    for (std::size_t at = 0; at < units.size();) {
        const wchar_t unit = units[at];
        if (unit >= 0x20 && unit < 0x7F) {
            const SHORT key = VkKeyScanW(unit);
            if (key != -1) {
                press(LOBYTE(key), HIBYTE(key) & (kShift | kCtrl | kAlt));
                ++at;
                continue;
            }
        }
        // No key types it: its UTF-16 units, both of a surrogate pair, as an input method sends
        // them.
        const bool pair = unit >= 0xD800 && unit <= 0xDBFF && at + 1 < units.size();
        const std::size_t length = pair ? 2 : 1;
        HWND const target = focus();
        if (target == nullptr || !is_class(target, L"Edit")) {
            throw GameTrouble("no edit box holds the focus to take typed text");
        }
        std::vector<INPUT> inputs;
        for (std::size_t each = at; each < at + length; ++each) {
            inputs.push_back(unit_input(units[each], false));
            inputs.push_back(unit_input(units[each], true));
        }
        at += length;
        send(std::move(inputs));
        settle();
    }
}

void RemoteGame::click(HWND target) {
    // Where the player sees it: its middle, or else the first point that no message box covers.
    const RECT rect = outer_rect(target);
    const POINT middle{rect.left + (rect.right - rect.left) / 2,
                       rect.top + (rect.bottom - rect.top) / 2};
    std::vector<RECT> covers;
    for (HWND const box : open_boxes()) {
        covers.push_back(outer_rect(box));
    }
    const auto uncovered = [&](POINT point) {
        for (const RECT& cover : covers) {
            if (PtInRect(&cover, point) != FALSE) {
                return false;
            }
        }
        return true;
    };
    if (uncovered(middle)) {
        click_at(middle);
        return;
    }
    constexpr LONG kStep = 2;
    for (LONG y = rect.top + 1; y < rect.bottom - 1; y += kStep) {
        for (LONG x = rect.left + 1; x < rect.right - 1; x += kStep) {
            if (uncovered({x, y})) {
                click_at({x, y});
                return;
            }
        }
    }
    click_at(middle); // hidden all over: the click lands on what covers it
}

void RemoteGame::click_at(POINT screen) {
    // The pointer goes there first, and the game takes the move (and what the windows under it
    // make of it) before the button goes down, as when a player moves the mouse and then clicks.
    send({pointer_input(screen, 0)});
    settle();
    send({pointer_input(screen, MOUSEEVENTF_LEFTDOWN), pointer_input(screen, MOUSEEVENTF_LEFTUP)});
    settle();
}

void RemoteGame::click_close_box(HWND top_level) {
    click_at(close_box_point(top_level));
}

void RemoteGame::set_text(HWND edit, std::string_view text) {
    const std::wstring wide = wide_of(text);
    send_message(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    settle();
}

void RemoteGame::wait_until_answerable(HWND box) {
    const bool ready = wait_until([&] {
        const GUITHREADINFO info = thread_info(thread_id_);
        return IsWindow(box) == FALSE || (info.hwndActive == box && info.hwndFocus != nullptr &&
                                          IsChild(box, info.hwndFocus) != FALSE);
    });
    if (!ready) {
        throw GameTrouble("the message box \"" + caption(box) + "\" never became active");
    }
}

} // namespace dravelo::win32_tests
