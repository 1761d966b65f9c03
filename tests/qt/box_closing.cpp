/*
 * These helpers close a Qt window or message box the way a scenario asks: by a mouse click on OK,
 * by a key, or by a close request. Input goes to the native QWindow, as it would from the window
 * system.
 */
#include "tests/qt/box_closing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QTest>
#include <QWindow>

namespace dravelo::testing {

// A close request is dropped when the widget has no native window, or when another modal widget is
// active, so it cannot reach past an open box.
void request_close(QWidget& window) {
    const QWidget* modal = QApplication::activeModalWidget();
    QWindow* native = window.windowHandle();
    if (native == nullptr || (modal != nullptr && modal != &window)) {
        return;
    }
    QCloseEvent event;
    QCoreApplication::sendEvent(native, &event);
}

// For OK the first button is clicked at its centre, mapped to the box's coordinates. Enter, space
// and escape are key clicks, and close goes through request_close.
void close_box(QMessageBox& box, scenarios::BoxAnswer how) {
    QWindow* native = box.windowHandle();
    switch (how) {
    case scenarios::BoxAnswer::ok: {
        const QList<QAbstractButton*> buttons = box.buttons();
        // A box with no buttons is left open when OK is asked.
        if (!buttons.isEmpty()) {
            const QAbstractButton* button = buttons.front(); // OK comes first, as on Win32
            QTest::mouseClick(native, Qt::LeftButton, Qt::NoModifier,
                              button->mapTo(&box, button->rect().center()));
        }
        break;
    }
    case scenarios::BoxAnswer::enter:
        QTest::keyClick(native, Qt::Key_Return);
        break;
    case scenarios::BoxAnswer::space:
        QTest::keyClick(native, Qt::Key_Space);
        break;
    case scenarios::BoxAnswer::escape:
        QTest::keyClick(native, Qt::Key_Escape);
        break;
    case scenarios::BoxAnswer::close:
        request_close(box);
        break;
    }
}

} // namespace dravelo::testing
