// The program's folder is found in its path character by character in the ANSI code page: the
// second byte of a double-byte character may be 0x5C, and is then no backslash.
#include "platform/win32/win32_platform.h"
#include "tests/support/gbk.h"

#include <gtest/gtest.h>
#include <string>
#include <windows.h>

namespace dravelo::testing {
namespace {

// The folder part of `path` as the program takes it, or "(none)" without a backslash.
std::string folder_of(std::string path) {
    const char* const backslash = win32::last_backslash(path.data());
    return backslash != nullptr ? std::string(path.c_str(), backslash) : "(none)";
}

TEST(ProgramDirectory, EndsAtTheLastBackslashThatIsAWholeCharacter) {
    ASSERT_EQ(GetACP(), 936u) << "runs in the Chinese code page";
    // 乗 is 81 5C in GBK: a search byte by byte would cut the path inside it.
    const struct {
        std::string path;
        std::string folder;
    } cases[] = {
        {"C:\\games\\dravelo.exe", "C:\\games"},
        {gbk("C:\\游戏\\乗\\dravelo.exe"), gbk("C:\\游戏\\乗")},
        {gbk("C:\\乗.exe"), "C:"},
        {gbk("C:\\games\\乗乗"), "C:\\games"},
        {"dravelo.exe", "(none)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(folder_of(c.path), c.folder) << utf8(c.path);
    }
}

} // namespace
} // namespace dravelo::testing
