// dravelo.exe: the game on the Win32 backend. It takes no command line and ignores the show
// state it is started with: the game window opens centred and shown.
#include "game/program.h"
#include "platform/win32/win32_platform.h"

#include <windows.h>

// The parameters are named as <winbase.h> declares them.
int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE /*hPrevInstance*/, LPSTR /*lpCmdLine*/,
                   int /*nShowCmd*/) {
    dravelo::win32::Win32Platform platform(hInstance);
    return dravelo::play_game(platform);
}
