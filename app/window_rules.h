// The rules by which the runtime moves the focus, handles keys and closes windows. Internal to
// app/.
#pragma once

#include "app/runtime_state.h"

#include <cstdint>

namespace dravelo {

// The focus candidates of a window in focus order: visible, enabled controls of a kind that can
// hold the focus with the tab-stop flag; ascending tab-order value, the later entry first
// among equals.
[[nodiscard]] CoreVector<ControlRecord*> focus_order(LoadedWindow& window);

// Tab and Shift+Tab: to the next (previous) candidate, round from the last to the first.
void move_focus(LoadedWindow& window, bool forward);

// The window got the focus: it goes back to the control that had it when the window was last
// deactivated, or else to the first candidate.
void focus_on_activation(LoadedWindow& window);
void note_deactivation(LoadedWindow& window);

// Whether the runtime consumes a key that went down in `window`.
bool handle_key_down(LoadedWindow& window, Key key, Modifiers modifiers);

// A close request: the window is destroyed and, when it was the last one, the loop told to end.
void close_window(LoadedWindow& window);

// The last step of opening a window, once the window system has activated it: the control
// that activation gave the focus (or the window itself) gets its got-focus event.
void finish_showing(LoadedWindow& window);

} // namespace dravelo
