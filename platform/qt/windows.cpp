// Windows and controls: creating, placing, showing, texts, focus and activation.
#include "platform/classic_window.h"
#include "platform/qt/controls.h"
#include "platform/qt/gbk_codec.h"
#include "platform/qt/qt_platform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QWindow>
#include <algorithm>
#include <initializer_list>

namespace dravelo::qt {
namespace {

// The system's GUI font (the platform theme's GeneralFont) at the size that fits the labels.
QFont fitting_gui_font(std::span<const ControlDescription> controls) {
    QFont font = QApplication::font();
    font.setPixelSize(classic::fitting_font_pixels(controls, [&](int pixels, const char* text) {
        QFont measured = font;
        measured.setPixelSize(pixels);
        return QFontMetrics(measured).horizontalAdvance(from_gbk(text));
    }));
    return font;
}

// The window shows the program icon at 32 px (task switcher) and 16 px (title bar): only those
// two are decoded, the larger ones belong to the installed icon theme. Read as PNG by name: left
// to guess the format, Qt would load every image plugin it has to ask each whether it can.
QIcon program_icon() {
    QIcon icon;
    for (const int size : {16, 32}) {
        QImageReader reader(QStringLiteral(":/dravelo/icons/dravelo-%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage image = reader.read();
        if (!image.isNull()) {
            icon.addPixmap(QPixmap::fromImage(image));
        }
    }
    return icon;
}

} // namespace

SystemWindow QtPlatform::create_window(const WindowDescription& description) {
    Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (description.minimizable) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (description.maximizable) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    font_ = fitting_gui_font(description.controls);
    auto* window = new QWidget(nullptr, flags);
    window->setProperty(kTopLevelProperty, true); // a frame to assistive tools (accessibility.cpp)
    window->setWindowTitle(from_gbk(description.title != nullptr ? description.title : ""));
    window->setFont(font_);
    window->setBackgroundRole(QPalette::Button); // the 3-D face colour
    window->setAutoFillBackground(true);
    window->setWindowIcon(program_icon());

    Slot& added = slots_.emplace_back();
    added.widget = window;
    added.kind = ControlKind::window;
    added.outer = description.outer;
    added.fixed_size = !description.resizable;
    place_window(added);
    return static_cast<SystemWindow>(slots_.size());
}

SystemWindow QtPlatform::create_control(SystemWindow parent,
                                        const ControlDescription& description) {
    QWidget* const owner = widget(parent);
    if (owner == nullptr) {
        return SystemWindow::none;
    }
    const auto handle = static_cast<SystemWindow>(slots_.size() + 1);
    const QString text = from_gbk(description.text != nullptr ? description.text : "");
    QWidget* control = nullptr;
    switch (description.kind) {
    case ControlKind::edit_box: {
        auto* edit = new EditControl(owner);
        edit->setText(text);
        // Typing and set_text alike, reported before the change returns.
        QObject::connect(edit, &QLineEdit::textChanged, this, [this, handle] {
            if (widget(handle) != nullptr) {
                events().on_content_changed(handle);
            }
        });
        control = edit;
        break;
    }
    case ControlKind::label: {
        auto* label = new LabelControl(owner);
        label->setText(text);
        control = label;
        break;
    }
    case ControlKind::push_button: {
        auto* button = new ButtonControl(owner);
        button->setText(text);
        // By the mouse, or by the space bar on the focused button.
        QObject::connect(button, &QAbstractButton::clicked, this, [this, handle] {
            if (widget(handle) != nullptr) {
                events().on_click(handle);
            }
        });
        control = button;
        break;
    }
    case ControlKind::window:
        return SystemWindow::none;
    }
    control->hide(); // created hidden, and stays so when its window is shown
    control->setFont(font_);
    control->setMinimumSize(0, 0);
    control->setGeometry(description.outer.left, description.outer.top,
                         std::max(description.outer.width, 0),
                         std::max(description.outer.height, 0));
    control->setEnabled(!description.disabled);
    if (description.kind == ControlKind::push_button) {
        control->setFocusPolicy(description.tab_stop ? Qt::StrongFocus : Qt::ClickFocus);
    } else if (description.kind == ControlKind::edit_box) {
        // A click gives an edit box the focus only on its line of text (EditControl).
        control->setFocusPolicy(description.tab_stop ? Qt::TabFocus : Qt::NoFocus);
    }
    // The control's name in the window definition identifies it to tests and tools; a screen
    // reader names it as Windows does, by what the player reads: a button's caption and a label's
    // text (Qt's own names), an edit box's naming label (name_edit_boxes).
    control->setObjectName(from_gbk(description.name != nullptr ? description.name : ""));

    Slot& added = slots_.emplace_back();
    added.widget = control;
    added.kind = description.kind;
    return handle;
}

// Each edit box is named by the label that classic::naming_label finds above it, as Qt names a
// widget by the label whose buddy it is; the name follows the label's text.
void QtPlatform::name_edit_boxes(QWidget& window) {
    std::vector<QWidget*> stacked;
    std::vector<ControlKind> kinds;
    for (const QObject* child : window.children()) {
        if (const Slot* found = slot(handle_of(child))) {
            stacked.push_back(found->widget.data());
            kinds.push_back(found->kind);
        }
    }
    // The topmost first: Qt keeps a widget's children bottom first.
    std::reverse(stacked.begin(), stacked.end());
    std::reverse(kinds.begin(), kinds.end());
    for (std::size_t i = 0; i < stacked.size(); ++i) {
        if (kinds[i] == ControlKind::label) {
            static_cast<QLabel*>(stacked[i])->setBuddy(nullptr);
        }
    }
    for (std::size_t i = 0; i < stacked.size(); ++i) {
        if (const auto label = classic::naming_label(kinds, i)) {
            static_cast<QLabel*>(stacked[*label])->setBuddy(stacked[i]);
        }
    }
}

void QtPlatform::destroy(SystemWindow window) {
    QWidget* const doomed = widget(window);
    if (doomed == nullptr) {
        return;
    }
    // Gone at once for the core; the widgets themselves go once Qt is done with the event
    // that led here (the close event or key press of this very window, say).
    for (Slot& each : slots_) {
        if (each.widget != nullptr &&
            (each.widget == doomed || doomed->isAncestorOf(each.widget))) {
            each.widget = nullptr;
        }
    }
    doomed->hide();
    doomed->deleteLater();
    destroyed_.emplace_back(doomed);
}

bool QtPlatform::exists(SystemWindow window) {
    return widget(window) != nullptr;
}

void QtPlatform::place_below(SystemWindow control, SystemWindow above) {
    QWidget* const moved = widget(control);
    if (moved == nullptr) {
        return;
    }
    if (QWidget* const upper = widget(above)) {
        moved->stackUnder(upper);
    } else {
        moved->raise();
    }
    if (QWidget* const window = moved->parentWidget()) {
        name_edit_boxes(*window);
    }
}

void QtPlatform::show(SystemWindow window, ShowMode mode) {
    Slot* const shown = slot(window);
    if (shown == nullptr) {
        return;
    }
    QWidget& target = *shown->widget;
    if (mode == ShowMode::hide) {
        target.hide();
        return;
    }
    if (shown->kind != ControlKind::window) {
        target.show();
        return;
    }
    target.setAttribute(Qt::WA_ShowWithoutActivating, mode == ShowMode::show_without_activating);
    target.show();
    if (mode == ShowMode::show) {
        // Activation is the window system's to grant; it is reported when it comes.
        target.raise();
        target.activateWindow();
    }
    if (!shown->frame_known) {
        frame_watch_ticks_ = 0;
        frame_watch_.start();
        settle_frame(*shown);
    }
}

bool QtPlatform::is_visible(SystemWindow window) {
    const QWidget* shown = widget(window);
    return shown != nullptr && shown->isVisible();
}

void QtPlatform::set_enabled(SystemWindow window, bool enabled) {
    if (QWidget* target = widget(window)) {
        target->setEnabled(enabled);
    }
}

bool QtPlatform::is_enabled(SystemWindow window) {
    // Its own state, as IsWindowEnabled reports it, whatever its parent's.
    const QWidget* target = widget(window);
    return target != nullptr && !target->testAttribute(Qt::WA_ForceDisabled);
}

Rect QtPlatform::outer_rect(SystemWindow window) {
    const Slot* found = slot(window);
    if (found == nullptr) {
        return {};
    }
    const QRect inner = found->widget->geometry();
    if (found->kind != ControlKind::window) {
        return {inner.x(), inner.y(), inner.width(), inner.height()};
    }
    const QMargins& frame = found->frame;
    return {inner.x() - frame.left(), inner.y() - frame.top(),
            inner.width() + frame.left() + frame.right(),
            inner.height() + frame.top() + frame.bottom()};
}

void QtPlatform::set_outer_rect(SystemWindow window, Rect rect) {
    Slot* const found = slot(window);
    if (found == nullptr) {
        return;
    }
    if (found->kind == ControlKind::window) {
        found->outer = rect;
        place_window(*found);
        return;
    }
    found->widget->setGeometry(rect.left, rect.top, std::max(rect.width, 0),
                               std::max(rect.height, 0));
}

// The client area is what the frame leaves of the outer rectangle asked for.
void QtPlatform::place_window(Slot& window) {
    QWidget& target = *window.widget;
    const QMargins& frame = window.frame;
    const QRect client(window.outer.left + frame.left(), window.outer.top + frame.top(),
                       std::max(window.outer.width - frame.left() - frame.right(), 0),
                       std::max(window.outer.height - frame.top() - frame.bottom(), 0));
    if (window.fixed_size) {
        target.setFixedSize(client.size()); // no resizing, no maximising
    }
    target.setGeometry(client);
}

// Once the window manager has framed a shown window, its frame replaces the assumed one, once,
// so that the outer rectangle is the one asked for.
void QtPlatform::settle_frame(Slot& window) {
    if (window.frame_known || window.widget == nullptr || !window.widget->isVisible()) {
        return;
    }
    const QWindow* native = window.widget->windowHandle();
    if (native == nullptr) {
        return;
    }
    const QMargins frame = native->frameMargins();
    if (frame.isNull()) {
        return; // not framed yet, or never: without a window manager the assumed frame stays
    }
    window.frame_known = true;
    if (frame != window.frame) {
        window.frame = frame;
        place_window(window);
    }
}

void QtPlatform::settle_frames() {
    for (Slot& each : slots_) {
        if (each.kind == ControlKind::window) {
            settle_frame(each);
        }
    }
}

std::int32_t QtPlatform::minimum_edit_height() {
    return QFontMetrics(font_).height() + 2 * classic::kEditEdge;
}

// Texts.

QString QtPlatform::text_of(const Slot& shown) {
    switch (shown.kind) {
    case ControlKind::window:
        return shown.widget->windowTitle();
    case ControlKind::edit_box:
        return static_cast<const QLineEdit*>(shown.widget.data())->text();
    case ControlKind::label:
        return static_cast<const QLabel*>(shown.widget.data())->text();
    case ControlKind::push_button:
        return static_cast<const QAbstractButton*>(shown.widget.data())->text();
    }
    return {};
}

std::size_t QtPlatform::text_length(SystemWindow window) {
    const Slot* found = slot(window);
    return found != nullptr ? to_gbk(text_of(*found)).size() : 0;
}

std::size_t QtPlatform::get_text(SystemWindow window, char* buffer, std::size_t capacity) {
    const Slot* found = slot(window);
    return copy_for_get_text(found != nullptr ? to_gbk(text_of(*found)) : std::string(), buffer,
                             capacity);
}

void QtPlatform::set_text(SystemWindow window, const char* text) {
    const Slot* const found = slot(window);
    if (found == nullptr) {
        return;
    }
    const QString shown = from_gbk(text != nullptr ? text : "");
    switch (found->kind) {
    case ControlKind::window:
        found->widget->setWindowTitle(shown);
        return;
    case ControlKind::edit_box: {
        auto* const edit = static_cast<QLineEdit*>(found->widget.data());
        edit->setText(shown); // reports the change
        if (widget(window) == edit) {
            edit->setCursorPosition(0); // the caret before the text, as Win32 leaves it
        }
        break;
    }
    case ControlKind::label:
        static_cast<QLabel*>(found->widget.data())->setText(shown);
        break;
    case ControlKind::push_button:
        static_cast<QAbstractButton*>(found->widget.data())->setText(shown);
        break;
    }
}

// Focus.

void QtPlatform::set_focus(SystemWindow window) {
    if (QWidget* target = widget(window)) {
        target->setFocus(focus_reason_);
    }
}

SystemWindow QtPlatform::focus() {
    // As GetFocus: the focused control of the active window, none while no window of ours is.
    if (deactivating_focus_ != nullptr) {
        return handle_of(deactivating_focus_->data());
    }
    return handle_of(QApplication::focusWidget());
}

// Activation.

bool QtPlatform::any_window_active() {
    // Qt knows only the program's own windows; a box that has just been hidden may still be
    // reported active until the window system says otherwise.
    const QWidget* active = QApplication::activeWindow();
    return active != nullptr && active->isVisible();
}

void QtPlatform::activate(SystemWindow window) {
    const Slot* found = slot(window);
    if (found != nullptr && found->kind == ControlKind::window) {
        found->widget->raise();
        found->widget->activateWindow(); // reported when the window system grants it
    }
}

} // namespace dravelo::qt
