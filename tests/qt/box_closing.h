// How a player closes a window or a message box on the Qt backend: through the QWindow, as the
// window system delivers the player's clicks and keys, so that a modal box blocks what it should.
#pragma once

#include "tests/scenarios/scenario.h"

#include <QMessageBox>
#include <QWidget>

namespace dravelo::testing {

// What the title bar's close box does: the window system asks the window to close, through its
// QWindow. A window that a modal one blocks takes no such request.
void request_close(QWidget& window);

// Closes `box` the player's way: a click on its first button, Enter, Space, Esc or its close box.
void close_box(QMessageBox& box, scenarios::BoxAnswer how);

} // namespace dravelo::testing
