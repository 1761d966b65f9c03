// The game as another process, started, watched and worked from outside through USER32 alone,
// the way a player and a screen reader reach it. Texts are read and written with the wide calls,
// as Unicode, and given and returned here in UTF-8, whatever code page the system gives programs
// that are not Unicode.
//
// Every input goes the player's way, through SendInput, so that the game's own message loop takes
// it: keys and mouse buttons; text that no key of the keyboard types (Chinese, full-width
// characters, characters beyond U+FFFF) as the UTF-16 units an input method or an on-screen
// keyboard sends (KEYEVENTF_UNICODE). Each input returns once the game has taken it and
// everything that followed from it (see `settle`).
#pragma once

#include "tests/win32/input.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace dravelo::win32_tests {

inline constexpr const wchar_t* kGameWindowClass = L"DraveloWindow";
inline constexpr const wchar_t* kMessageBoxClass = L"#32770";
inline constexpr int kMessageBoxTextId = 0xFFFF;

// Waits are generous: a slow machine only makes them take longer, and the first start of a fresh
// Wine prefix takes many seconds.
inline constexpr DWORD kStartTimeoutMs = 60'000;
inline constexpr DWORD kWaitTimeoutMs = 20'000;

// UTF-8 and UTF-16, with the system's own tables.
[[nodiscard]] std::wstring wide_of(std::string_view utf8);
[[nodiscard]] std::string utf8_of(std::wstring_view wide);

// The class of a window, as the system names it.
[[nodiscard]] std::wstring class_of(HWND window);
[[nodiscard]] bool is_class(HWND window, const wchar_t* name);

// The first top-level window of the process `process_id` of the class `class_name` (shown
// windows only, with `shown_only`), or none.
[[nodiscard]] HWND top_window_of(DWORD process_id, const wchar_t* class_name,
                                 bool shown_only = false);

// Polls `done` until it holds or `timeout_ms` has passed; false when it ran out.
bool wait_until(const std::function<bool()>& done, DWORD timeout_ms = kWaitTimeoutMs);

class RemoteGame {
  public:
    // Starts the program at `path` (a Windows path, UTF-8) with `arguments` and waits until its
    // game window is up as a player first sees it: shown, active, a control focused.
    explicit RemoteGame(const std::string& path, const std::string& arguments = {});
    // A game still running is asked to close, and ended if it does not.
    ~RemoteGame();
    RemoteGame(const RemoteGame&) = delete;
    RemoteGame& operator=(const RemoteGame&) = delete;

    [[nodiscard]] HWND window() const noexcept { return window_; }
    [[nodiscard]] DWORD thread_id() const noexcept { return thread_id_; }
    [[nodiscard]] HWND control(int id) const;

    // Whether the game window is still there, and shown.
    [[nodiscard]] bool running() const;
    // The exit code once the process has ended, waiting for it at most `timeout_ms`.
    [[nodiscard]] std::optional<DWORD> wait_for_exit(DWORD timeout_ms = kWaitTimeoutMs);

    // What the player sees.
    [[nodiscard]] HWND focus() const;                   // of the game's thread
    [[nodiscard]] HWND active() const;                  // of the game's thread
    [[nodiscard]] static std::string text(HWND window); // WM_GETTEXT, wide
    [[nodiscard]] static RECT outer_rect(HWND window);  // on the screen
    [[nodiscard]] RECT rect_in_client(HWND control) const;
    [[nodiscard]] std::vector<HWND> open_boxes() const; // visible message boxes of the game
    [[nodiscard]] static std::string box_text(HWND box);
    [[nodiscard]] static std::string caption(HWND top_level); // GetWindowTextW

    // What the player does. Each returns once the game has taken the input.
    void press(WORD virtual_key, unsigned modifiers = kNoModifier);
    void type(std::string_view text); // into the focused edit box, character by character
    void click(HWND target); // the left button where it shows: its middle unless a box covers it
    void click_at(POINT screen);
    void click_close_box(HWND top_level);            // the close button of its title bar
    void set_text(HWND edit, std::string_view text); // WM_SETTEXT, wide, as a program would

    // Returns once the game has handled all input given so far and what followed from it: it is
    // waiting for more, in its own loop or in a message box's. Throws when it never gets there.
    void settle();
    // Waits until `box` is active and holds the focus, as it does when the player can answer it.
    void wait_until_answerable(HWND box);

  private:
    void end();

    PROCESS_INFORMATION process_{};
    HWND window_ = nullptr;
    DWORD thread_id_ = 0;
};

} // namespace dravelo::win32_tests
