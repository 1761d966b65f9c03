// What a player does to a window of the Qt backend that only the window system can do for them,
// shared by the Qt tests and the Qt scenario runner so that both do it the same way: through the
// window's QWindow, the window system's path, so that a modal box blocks what it should.
#pragma once

#include "tests/qt/qstring_printer.h"
#include "tests/scenarios/scenario.h"

#include <QMessageBox>
#include <QWidget>

namespace dravelo::testing {

// The Qt key of a key the seam names, as X11 reports it: Shift+Tab is Backtab, with Shift held.
// F13, which the game has no use for, for `Key::other`.
[[nodiscard]] Qt::Key qt_key(Key key, Modifiers modifiers);
[[nodiscard]] Qt::KeyboardModifiers qt_modifiers(Modifiers modifiers);

// What the title bar's close box does: the window system asks the window to close, through its
// QWindow. A window that a modal one blocks takes no such request.
void request_close(QWidget& window);

// Closes a message box as a player does: a click on its OK button where it shows, a key, or its
// close box.
void close_box(QMessageBox& box, scenarios::BoxAnswer how);

} // namespace dravelo::testing
