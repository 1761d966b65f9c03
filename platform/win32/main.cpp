// dravelo.exe: the game on the Win32 backend. It takes no command line and ignores the show
// state it is started with: the game window opens centred and shown.
#include "game/game.h"
#include "platform/win32/win32_platform.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*command_line*/,
                   int /*show*/) {
    dravelo::win32::Win32Platform platform(instance);
    return dravelo::run_program(platform, dravelo::game_main);
}
