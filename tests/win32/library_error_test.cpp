// An error that the standard library reports through its throwing helpers, in a program built
// without exceptions as dravelo.exe is, ends it as every fatal error of the game does: the error
// box (caption "错误", the library's words in it), and, once it is closed, exit code -1.
#include "tests/win32/remote_game.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>
#include <windows.h>

namespace dravelo::win32_tests {
namespace {

TEST(LibraryError, ALengthErrorEndsInTheFatalErrorBoxAndExitCodeMinusOne) {
    const std::wstring program = wide_of(DRAVELO_LENGTH_ERROR_PROGRAM);
    std::wstring command_line = L'"' + program + L'"';
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessW(program.c_str(), command_line.data(), nullptr, nullptr, FALSE, 0,
                               nullptr, nullptr, &startup, &process))
        << "cannot start " << DRAVELO_LENGTH_ERROR_PROGRAM;

    HWND box = nullptr;
    const bool shown = wait_until(
        [&] {
            box = top_window_of(process.dwProcessId, kMessageBoxClass, true);
            return box != nullptr || WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0;
        },
        kStartTimeoutMs);
    EXPECT_TRUE(shown && box != nullptr) << "no box; the program ended without one";
    if (box != nullptr) {
        const std::string caption = RemoteGame::caption(box);
        const std::string text = RemoteGame::box_text(box);
        std::cout << "the box: \"" << caption << "\"\n" << text << '\n';
        EXPECT_EQ(caption, "错误");
        EXPECT_EQ(text.rfind("运行时出错!\r\n", 0), 0u) << text;
        EXPECT_NE(text.find("错误信息：vector::reserve"), std::string::npos) << text;
        // Wine answers a box's OK button as the player's click would.
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
    EXPECT_EQ(WaitForSingleObject(process.hProcess, kWaitTimeoutMs), WAIT_OBJECT_0)
        << "the program still runs";
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    std::cout << "exit code " << static_cast<int>(code) << '\n';
    EXPECT_EQ(static_cast<int>(code), -1);
    if (WaitForSingleObject(process.hProcess, 0) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

} // namespace
} // namespace dravelo::win32_tests
