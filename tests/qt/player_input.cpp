/*
 * Turns the seam's keys and modifiers into Qt's and does the player's window-system actions on Qt
 * windows: asking a window to close, and closing a message box by a click, a key or its close box.
 * Each action is sent to the widget's QWindow, so Qt's modal blocking applies as it does to real
 * input.
 */
#include "tests/qt/player_input.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <QWindow>

namespace dravelo::testing {

Qt::Key qt_key(Key key, Modifiers modifiers) {
    switch (key) {
    case Key::tab:
        // Shift+Tab becomes Backtab, as X11 reports it; Shift itself still comes through
        // qt_modifiers.
        return modifiers.shift ? Qt::Key_Backtab : Qt::Key_Tab;
    case Key::escape:
        return Qt::Key_Escape;
    case Key::enter:
        return Qt::Key_Return;
    case Key::space:
        return Qt::Key_Space;
    case Key::f4:
        return Qt::Key_F4;
    case Key::left:
        return Qt::Key_Left;
    case Key::right:
        return Qt::Key_Right;
    case Key::up:
        return Qt::Key_Up;
    case Key::down:
        return Qt::Key_Down;
    case Key::home:
        return Qt::Key_Home;
    case Key::end:
        return Qt::Key_End;
    case Key::other:
        break;
    }
    // Key::other leaves the switch and becomes F13.
    return Qt::Key_F13;
}

Qt::KeyboardModifiers qt_modifiers(Modifiers modifiers) {
    Qt::KeyboardModifiers held;
    held.setFlag(Qt::ControlModifier, modifiers.ctrl);
    held.setFlag(Qt::ShiftModifier, modifiers.shift);
    held.setFlag(Qt::AltModifier, modifiers.alt);
    return held;
}

void request_close(QWidget& window) {
    const QWidget* modal = QApplication::activeModalWidget();
    QWindow* native = window.windowHandle();
    // A widget with no QWindow yet has nothing to receive the event. A window under another modal
    // widget gets no close request.
    if (native == nullptr || (modal != nullptr && modal != &window)) {
        return;
    }
    QCloseEvent event;
    QCoreApplication::sendEvent(native, &event);
}

void close_box(QMessageBox& box, scenarios::BoxAnswer how) {
    using scenarios::BoxAnswer;
    QWindow* native = box.windowHandle();
    switch (how) {
    case BoxAnswer::ok: {
        const QList<QAbstractButton*> buttons = box.buttons();
        if (!buttons.isEmpty()) {
            const QAbstractButton* button = buttons.front(); // OK comes first, as on Win32
            // The click point is the button's centre, mapped into the box's coordinates, which are
            // its QWindow's. A box with no buttons gets no click.
            QTest::mouseClick(native, Qt::LeftButton, Qt::NoModifier,
                              button->mapTo(&box, button->rect().center()));
        }
        break;
    }
    case BoxAnswer::enter:
        QTest::keyClick(native, Qt::Key_Return);
        break;
    case BoxAnswer::space:
        QTest::keyClick(native, Qt::Key_Space);
        break;
    case BoxAnswer::escape:
        QTest::keyClick(native, Qt::Key_Escape);
        break;
    case BoxAnswer::close:
        // The close box goes through request_close, so the modal check there applies to the box
        // too.
        request_close(box);
        break;
    }
}

} // namespace dravelo::testing
