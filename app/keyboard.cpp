#include "app/window_rules.h"

namespace dravelo {

bool handle_key_down(LoadedWindow& window, Key key, Modifiers modifiers) {
    // A focused control could claim a key first; a single-line edit box and a push button, the
    // only kinds here, claim none.
    const bool shift_only = modifiers.shift && !modifiers.ctrl && !modifiers.alt;
    switch (key) {
    case Key::tab:
        if (modifiers.none() || shift_only) {
            move_focus(window, !modifiers.shift);
            return true;
        }
        return false;
    case Key::escape:
        if (modifiers.none() && window.definition->escape_closes) {
            close_window(window);
            return true;
        }
        return false;
    case Key::enter:
        // There is no default button to press; Enter moves the focus only where the window
        // says so. Otherwise it reaches the focused control as any other key.
        if (modifiers.none() && window.definition->enter_moves_focus) {
            move_focus(window, true);
            return true;
        }
        return false;
    default:
        // The arrows move the focus only among option buttons, and there are none: they reach
        // the focused control, where an edit box moves its caret and a push button does nothing.
        // F1 and Alt with a key have nothing to act on here either.
        return false;
    }
}

} // namespace dravelo
