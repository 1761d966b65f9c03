// The game for the scenario tests: dravelo.exe's game on the same backend, except that its clock
// reads the uptime that the test sets, so that every scenario knows the numbers it will meet.
// The test names a block of shared memory on the command line; the first four bytes are the
// uptime in milliseconds, and the test may change them at any time. dravelo.exe itself has no
// such way in.
//
//   dravelo_uptime_game NAME
//
// Without a block of that name it ends at once with exit code 3, showing nothing.
#include "game/game.h"
#include "platform/win32/win32_platform.h"

#include <cstdint>
#include <windows.h>

namespace {

constexpr int kNoUptimeBlock = 3;

const volatile std::uint32_t* g_uptime = nullptr;

// An aligned 32-bit read is whole on x86: the test's write is seen before or after, never half.
std::uint32_t uptime_set_by_test() {
    return *g_uptime;
}

} // namespace

// The parameters are named as <winbase.h> declares them.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR lpCmdLine,
                   int /*nShowCmd*/) {
    HANDLE const block = OpenFileMappingA(FILE_MAP_READ, FALSE, lpCmdLine);
    if (block == nullptr) {
        return kNoUptimeBlock;
    }
    const void* view = MapViewOfFile(block, FILE_MAP_READ, 0, 0, sizeof(std::uint32_t));
    if (view == nullptr) {
        CloseHandle(block);
        return kNoUptimeBlock;
    }
    g_uptime = static_cast<const volatile std::uint32_t*>(view);
    dravelo::win32::Win32Platform platform(hInstance, uptime_set_by_test);
    return dravelo::run_program(platform, dravelo::game_main);
}
