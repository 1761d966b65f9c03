// The message loop and what the player does: keys, close requests and activation reach the
// core through an application event filter.
#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QThread>
#include <QWindow>
#include <utility>

namespace dravelo::qt {
namespace {

Key key_of(int qt_key) {
    switch (qt_key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return Key::tab;
    case Qt::Key_Escape:
        return Key::escape;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::enter;
    case Qt::Key_Space:
        return Key::space;
    case Qt::Key_F4:
        return Key::f4;
    case Qt::Key_Left:
        return Key::left;
    case Qt::Key_Right:
        return Key::right;
    case Qt::Key_Up:
        return Key::up;
    case Qt::Key_Down:
        return Key::down;
    case Qt::Key_Home:
        return Key::home;
    case Qt::Key_End:
        return Key::end;
    default:
        return Key::other;
    }
}
} // namespace

void QtPlatform::dispatch_pending() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int QtPlatform::run_loop() {
    in_loop_ = true;
    while (!quit_code_) {
        if (QThread::currentThread()->loopLevel() == 0) {
            QApplication::exec();
        } else {
            QEventLoop loop; // called from inside another loop: a loop of its own
            loop.exec();
        }
    }
    in_loop_ = false;
    const int code = *quit_code_;
    quit_code_.reset();
    return code;
}

void QtPlatform::post_quit(int code) {
    quit_code_ = code;
    for (OpenBox* open : open_boxes_) {
        open->ended_by_quit = true;
        open->loop->quit();
    }
    if (in_loop_) {
        QCoreApplication::exit(code);
    }
}

// What the player does.

bool QtPlatform::key_press(QWidget& target, QKeyEvent& event) {
    const SystemWindow handle = handle_of(&target);
    if (handle == SystemWindow::none) {
        return false;
    }
    // Qt hands a key that a control ignored on to its parent: the core hears it once, from the
    // control where it went down.
    const QWidget* focused = QApplication::focusWidget();
    if (focused != nullptr && focused != &target && target.isAncestorOf(focused)) {
        return false;
    }
    const Qt::KeyboardModifiers held = event.modifiers();
    const Key key = key_of(event.key());
    const Modifiers modifiers{(held & Qt::ControlModifier) != 0,
                              (held & Qt::ShiftModifier) != 0 || event.key() == Qt::Key_Backtab,
                              (held & Qt::AltModifier) != 0};
    const QPointer<QWidget> top = target.window();
    const Qt::FocusReason before =
        std::exchange(focus_reason_, key != Key::tab   ? focus_reason_
                                     : modifiers.shift ? Qt::BacktabFocusReason
                                                       : Qt::TabFocusReason);
    const bool consumed = events().on_key_down(handle, key, modifiers);
    focus_reason_ = before;
    if (consumed) {
        return true; // Qt's own focus chain never sees a Tab
    }
    // What the window system does with a key that nobody consumed: Alt+F4 asks to close.
    if (key == Key::f4 && modifiers.alt && !modifiers.ctrl && !modifiers.shift && top != nullptr &&
        handle_of(top) != SystemWindow::none) {
        top->close();
        return true;
    }
    return false;
}

bool QtPlatform::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::KeyPress:
        if (auto* target = qobject_cast<QWidget*>(watched)) {
            return key_press(*target, *static_cast<QKeyEvent*>(event));
        }
        break;
    case QEvent::Close: {
        // The close box, the window menu, Alt+F4: the core decides; the window stays.
        const SystemWindow window = handle_of(watched);
        if (window != SystemWindow::none && slot(window)->kind == ControlKind::window) {
            event->ignore();
            events().on_close_request(window);
            return true;
        }
        break;
    }
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate: {
        // Qt passes these on to the children too: only the window's own counts.
        const SystemWindow window = handle_of(watched);
        if (window != SystemWindow::none && slot(window)->kind == ControlKind::window) {
            if (event->type() == QEvent::WindowActivate) {
                settle_frame(*slot(window));
                events().on_activated(window);
            } else {
                // Win32 reports the deactivation while the focus is still where it was, and the
                // core notes it then. Qt may have moved it on already (to a box that took the
                // activation, or to nothing), so the window's own last focused control stands
                // in for the focus while the core asks.
                const QPointer<QWidget> focused = slot(window)->widget->focusWidget();
                deactivating_focus_ = &focused;
                events().on_deactivated(window);
                deactivating_focus_ = nullptr;
            }
        }
        break;
    }
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Expose:
        // The window manager may have framed a window by now.
        for (Slot& each : slots_) {
            if (each.kind == ControlKind::window && !each.frame_known && each.widget != nullptr &&
                (each.widget == watched || each.widget->windowHandle() == watched)) {
                settle_frame(each);
            }
        }
        break;
    default:
        break;
    }
    return false;
}

} // namespace dravelo::qt
