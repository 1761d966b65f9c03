#include "tests/qt/player_input.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QTest>
#include <QWindow>

namespace dravelo::testing {

void request_close(QWidget& window) {
    const QWidget* modal = QApplication::activeModalWidget();
    QWindow* native = window.windowHandle();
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
        request_close(box);
        break;
    }
}

} // namespace dravelo::testing
