// The game for the scenario tests: dravelo.exe's game on the same backend, except that its clock
// reads the uptime that the test sets, so that every scenario knows the numbers it will meet, and
// that once the game has ended it tells the test the folder it ran in. The test names a block of
// shared memory on the command line (tests/win32/uptime_block.h). dravelo.exe itself has no such
// way in or out.
//
//   dravelo_uptime_game NAME
//
// Without a block of that name it ends at once with exit code 3, showing nothing.
#include "game/program.h"
#include "platform/win32/win32_platform.h"
#include "tests/win32/uptime_block.h"

#include <cstdint>
#include <iterator>
#include <windows.h>

namespace {

constexpr int kNoUptimeBlock = 3;

dravelo::win32_tests::UptimeBlockLayout* g_block = nullptr;

// An aligned 32-bit read is whole on x86: the test's write is seen before or after, never half.
std::uint32_t uptime_set_by_test() {
    return static_cast<std::uint32_t>(g_block->uptime);
}

// The game entered its program's folder as it started, and nothing has moved it since.
void tell_folder() {
    const DWORD room = std::size(g_block->folder);
    const DWORD length = GetCurrentDirectoryW(room, g_block->folder);
    InterlockedExchange(&g_block->folder_length, length < room ? static_cast<LONG>(length) : 0);
}

} // namespace

// The parameters are named as <winbase.h> declares them.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR lpCmdLine,
                   int /*nShowCmd*/) {
    HANDLE const block = OpenFileMappingA(FILE_MAP_WRITE, FALSE, lpCmdLine);
    if (block == nullptr) {
        return kNoUptimeBlock;
    }
    void* view =
        MapViewOfFile(block, FILE_MAP_WRITE, 0, 0, sizeof(dravelo::win32_tests::UptimeBlockLayout));
    if (view == nullptr) {
        CloseHandle(block);
        return kNoUptimeBlock;
    }
    g_block = static_cast<dravelo::win32_tests::UptimeBlockLayout*>(view);
    int code = 0;
    {
        dravelo::win32::Win32Platform platform(hInstance, uptime_set_by_test);
        code = dravelo::play_game(platform);
    }
    tell_folder();
    return code;
}
