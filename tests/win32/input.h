// A player's input, as SendInput takes it: keys and mouse buttons through the system's input
// queue, to whichever thread holds the keyboard and the pointer, as from a keyboard and a mouse.
#pragma once

#include "platform/platform.h"

#include <stdexcept>
#include <string>
#include <vector>
#include <windows.h>

namespace dravelo::win32_tests {

// The game does not answer as a player needs: a wait ran out or a call failed.
class GameTrouble : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum Modifier : unsigned {
    kNoModifier = 0,
    kShift = 1,
    kCtrl = 2,
    kAlt = 4,
};

// The virtual key of a key the seam names; one no keyboard sends for `Key::other`.
[[nodiscard]] WORD virtual_key_of(Key key);

// A key going down or up.
[[nodiscard]] INPUT key_input(WORD virtual_key, bool up);
// One UTF-16 unit, as an input method or an on-screen keyboard sends it: the system makes it a
// VK_PACKET key, which TranslateMessage turns into WM_CHAR with the unit.
[[nodiscard]] INPUT unit_input(wchar_t unit, bool up);
// A key pressed and released with the modifiers held around it.
[[nodiscard]] std::vector<INPUT> chord_inputs(WORD virtual_key, unsigned modifiers);
// The pointer at a point of the screen, with mouse button flags (MOUSEEVENTF_LEFTDOWN, ...) or
// none. Each input carries the point itself: a program may still hold a report of where the
// pointer was before and move it back there at any moment.
[[nodiscard]] INPUT pointer_input(POINT screen, DWORD buttons);

// The middle of the close button of a top-level window's title bar: the stretch of the bar that
// the window itself calls HTCLOSE.
[[nodiscard]] POINT close_box_point(HWND top_level);

// Sends the inputs; throws GameTrouble when the system takes not all of them.
void send(std::vector<INPUT> inputs);

[[nodiscard]] std::string describe_error(const char* what);

// Under Wine without a window manager, top-level windows get no frame (no title bar, no close
// box) and each one that closes keeps its program waiting for a manager that never answers,
// unless Wine draws the frames itself. Sets that for the programs started from now on; nothing
// on Windows. True when it was not set before, so that this program itself still lacks it.
bool let_wine_draw_frames();

// Runs this program again with its own command line, and returns its exit code.
[[nodiscard]] int run_again();

} // namespace dravelo::win32_tests
