// The game as a program: the one call with which a backend's main starts it.
#pragma once

#include "platform/platform.h"

namespace dravelo {

// Plays the game on `platform` until its window has been closed; returns the exit code, 0. (A
// fatal error ends the process on the platform itself, with -1.)
int play_game(Platform& platform);

} // namespace dravelo
