// The program's folder: its file's whole name however long, and the folder in it.
#include "platform/win32/win32_platform.h"

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace dravelo::win32 {
namespace {

TEST(ProgramDirectory, TheFolderEndsAtTheLastBackslash) {
    const struct {
        std::wstring path;
        std::wstring folder;
    } cases[] = {
        {L"C:\\games\\dravelo.exe", L"C:\\games"},
        {L"C:\\游戏\\한\\dravelo.exe", L"C:\\游戏\\한"},
        {L"C:\\乗\\dravelo.exe", L"C:\\乗"}, // 81 5C in GBK: no backslash in UTF-16
        {L"C:\\dravelo.exe", L"C:\\"},       // the root; "C:" would be the drive's current folder
        {L"\\\\?\\C:\\dravelo.exe", L"\\\\?\\C:\\"},
        {L"\\\\server\\share\\dravelo.exe", L"\\\\server\\share"},
        {L"dravelo.exe", L""},
        {L"", L""},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(std::wstring(folder_of(each.path)), each.folder);
    }
}

// Stands in for GetModuleFileNameW with a file name of any length. It behaves as Windows XP
// and Wine do when the buffer is too small (the buffer filled, no NUL, `size` returned), or as
// later Windows do (the name cut to leave room for a NUL).
std::wstring g_name;
bool g_nul_when_cut = false;
int g_calls = 0;

DWORD WINAPI fake_module_file_name(HMODULE /*module*/, LPWSTR buffer, DWORD size) {
    ++g_calls;
    if (g_name.size() < size) {
        g_name.copy(buffer, g_name.size());
        buffer[g_name.size()] = L'\0';
        return static_cast<DWORD>(g_name.size());
    }
    g_name.copy(buffer, size);
    if (g_nul_when_cut && size > 0) {
        buffer[size - 1] = L'\0';
    }
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

DWORD WINAPI failing_module_file_name(HMODULE /*module*/, LPWSTR /*buffer*/, DWORD /*size*/) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
}

std::wstring name_of_length(std::size_t length) {
    std::wstring name = L"C:\\";
    while (name.size() < length) {
        name += L"文件夹\\";
    }
    name.resize(length);
    return name;
}

TEST(ProgramDirectory, TheNameIsWholeHoweverLong) {
    // MAX_PATH is 260: a name of 259 units and its NUL fit the first buffer.
    for (const bool nul_when_cut : {false, true}) {
        for (const std::size_t length : {10u, 259u, 260u, 261u, 600u, 32767u}) {
            g_name = name_of_length(length);
            g_nul_when_cut = nul_when_cut;
            const WideText name = program_file_name(fake_module_file_name);
            EXPECT_EQ(std::wstring(name.begin(), name.end()), g_name)
                << length << " units, " << (nul_when_cut ? "a NUL" : "no NUL") << " when cut";
        }
    }
}

TEST(ProgramDirectory, NoNameWhenTheSystemGivesNone) {
    g_name = name_of_length(32768); // longer than any name Windows has: cut at every size
    g_calls = 0;
    EXPECT_TRUE(program_file_name(fake_module_file_name).empty());
    EXPECT_LT(g_calls, 20) << "the buffer grows in steps, to an end";
    EXPECT_TRUE(program_file_name(failing_module_file_name).empty());
}

TEST(ProgramDirectory, ThisProgramsOwnName) {
    const WideText name = program_file_name();
    ASSERT_FALSE(name.empty());
    const std::wstring_view whole(name);
    EXPECT_TRUE(whole.ends_with(L"win32_backend_tests.exe"));
}

} // namespace
} // namespace dravelo::win32
