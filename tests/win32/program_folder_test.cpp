// The game started from a folder whose name the system's code page for programs that are not
// Unicode cannot write runs in that folder. (A folder longer than MAX_PATH is the unit tests':
// neither Windows nor Wine starts a program there.)
#include "tests/win32/remote_game.h"
#include "tests/win32/uptime_block.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <windows.h>

namespace dravelo::win32_tests {
namespace {

constexpr const char* kProgram = DRAVELO_UPTIME_GAME;

std::wstring windows_path(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return wide_of(path);
}

// A folder made for one test under the temporary folder, and everything in it, gone with it.
class ScratchFolder {
  public:
    ScratchFolder() {
        std::array<wchar_t, MAX_PATH + 1> temp{};
        const DWORD length = GetTempPathW(static_cast<DWORD>(temp.size()), temp.data());
        root_ = std::wstring(temp.data(), length) + L"dravelo-folder-" +
                std::to_wstring(GetCurrentProcessId());
        made_.push_back(root_);
        CreateDirectoryW(root_.c_str(), nullptr);
    }
    ~ScratchFolder() {
        for (const std::wstring& file : files_) {
            DeleteFileW(file.c_str());
        }
        while (!made_.empty()) { // the innermost first
            RemoveDirectoryW(made_.back().c_str());
            made_.pop_back();
        }
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // Makes the folders of `relative` (backslashes between them) in this one; returns the last.
    std::wstring make(const std::wstring& relative) {
        std::wstring path = root_;
        std::size_t from = 0;
        while (from <= relative.size()) {
            const std::size_t to = std::min(relative.find(L'\\', from), relative.size());
            path += L'\\' + relative.substr(from, to - from);
            if (CreateDirectoryW(path.c_str(), nullptr) != FALSE) {
                made_.push_back(path);
            }
            from = to + 1;
        }
        return path;
    }
    // Copies `file` into `folder`; returns the copy's path, empty when it could not.
    std::wstring copy(const std::wstring& file, const std::wstring& folder) {
        std::wstring target = folder + file.substr(file.rfind(L'\\'));
        if (CopyFileW(file.c_str(), target.c_str(), FALSE) == FALSE) {
            return {};
        }
        files_.push_back(target);
        return target;
    }

  private:
    std::wstring root_;
    std::vector<std::wstring> made_;
    std::vector<std::wstring> files_;
};

// Chinese and Korean: code page 1252 has neither, and GBK has no Korean.
TEST(Win32ProgramFolder, TheGameRunsInItsOwnFolderWhateverItsName) {
    let_wine_draw_frames();
    ScratchFolder scratch;
    const std::wstring folder = scratch.make(L"游戏\\한");
    const std::wstring program = scratch.copy(windows_path(kProgram), folder);
    ASSERT_FALSE(program.empty()) << "cannot copy the game (error " << GetLastError() << ")";
    const UptimeBlock block;
    ASSERT_TRUE(block.ready()) << block.trouble();
    {
        RemoteGame game(utf8_of(program), block.name());
        game.press(VK_ESCAPE);
        EXPECT_EQ(game.wait_for_exit(), std::optional<DWORD>(0));
    }
    const std::optional<std::wstring> ran_in = block.folder();
    ASSERT_TRUE(ran_in.has_value()) << "the game told no folder";
    EXPECT_EQ(utf8_of(*ran_in), utf8_of(folder));
}

} // namespace
} // namespace dravelo::win32_tests
