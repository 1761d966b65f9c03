#include "platform/qt/qt_platform.h"

#include "app/runtime.h"
#include "platform/qt/box_text.h"
#include "platform/qt/controls.h"
#include "platform/qt/gbk_codec.h"
#include "values/fatal.h"
#include "values/message_box.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QSpacerItem>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <utility>

namespace dravelo::qt {
namespace {

// The sizes, in pixels, between which the font is chosen to fit the labels.
constexpr int kLargestFontPixels = 12;
constexpr int kSmallestFontPixels = 6;

// Win32 message box style bits.
constexpr std::uint32_t kButtonsMask = 0x0F;
constexpr std::uint32_t kIconMask = 0xF0;
constexpr std::uint32_t kDefaultButtonShift = 8;
constexpr std::uint32_t kDefaultButtonMask = 0x0F;
constexpr std::uint32_t kSystemModal = 0x1000;
constexpr std::uint32_t kTaskModal = 0x2000;
// What a title bar needs besides its caption: an icon, a close button, margins.
constexpr int kBoxTitleBarExtra = 96;

// How long, after a window is shown, the backend looks for the frame the window manager gives
// it before it keeps the frame it assumed.
constexpr int kFrameWatchIntervalMs = 20;
constexpr int kFrameWatchTicks = 250;

std::size_t index_of(SystemWindow window) {
    return static_cast<std::size_t>(window) - 1;
}

// The system's GUI font (the platform theme's GeneralFont) at the largest pixel size, at most
// 12, at which every label's text fits its rectangle on one line, as the window's labels show it.
QFont fitting_gui_font(std::span<const ControlDescription> controls) {
    QFont font = QApplication::font();
    for (int pixels = kLargestFontPixels; pixels >= kSmallestFontPixels; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        const bool all_fit = std::ranges::all_of(controls, [&](const ControlDescription& each) {
            return each.kind != ControlKind::label ||
                   metrics.horizontalAdvance(from_gbk(each.text != nullptr ? each.text : "")) <=
                       each.outer.width;
        });
        if (all_fit) {
            break;
        }
    }
    return font;
}

// The window shows the program icon at 32 px (task switcher) and 16 px (title bar): only those
// two are decoded, the larger ones belong to the installed icon theme.
QIcon program_icon() {
    QIcon icon;
    for (const int size : {16, 32}) {
        const QString path = QStringLiteral(":/dravelo/icons/dravelo-%1.png").arg(size);
        if (QFile::exists(path)) {
            icon.addFile(path, QSize(size, size));
        }
    }
    return icon;
}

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

QMessageBox::Icon box_icon(std::uint32_t style) {
    switch (style & kIconMask) {
    case 0x10:
        return QMessageBox::Critical; // MB_ICONSTOP
    case 0x20:
        return QMessageBox::Question;
    case 0x30:
        return QMessageBox::Warning;
    case 0x40:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

struct BoxButton {
    const char16_t* caption; // as a Chinese Windows labels it
    BoxResult result;
};

// The buttons of a Win32 button code (MB_OK ... MB_RETRYCANCEL); anything else shows OK.
std::vector<BoxButton> box_buttons(std::uint32_t style) {
    constexpr BoxButton ok{u"确定", BoxResult::ok};
    constexpr BoxButton cancel{u"取消", BoxResult::cancel};
    constexpr BoxButton abort{u"中止(&A)", BoxResult::abort};
    constexpr BoxButton retry{u"重试(&R)", BoxResult::retry};
    constexpr BoxButton ignore{u"忽略(&I)", BoxResult::ignore};
    constexpr BoxButton yes{u"是(&Y)", BoxResult::yes};
    constexpr BoxButton no{u"否(&N)", BoxResult::no};
    switch (style & kButtonsMask) {
    case 1:
        return {ok, cancel};
    case 2:
        return {abort, retry, ignore};
    case 3:
        return {yes, no, cancel};
    case 4:
        return {yes, no};
    case 5:
        return {retry, cancel};
    default:
        return {ok};
    }
}

} // namespace

std::uint32_t boot_clock_milliseconds() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const auto milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000U +
                              static_cast<std::uint64_t>(now.tv_nsec) / 1000000U;
    return static_cast<std::uint32_t>(milliseconds); // the low 32 bits
}

QtPlatform::QtPlatform(Clock uptime) : uptime_(std::move(uptime)), font_(QApplication::font()) {
    // Only a quit request ends the loop, never the last window going.
    QApplication::setQuitOnLastWindowClosed(false);
    QCoreApplication::instance()->installEventFilter(this);
    frame_watch_.setInterval(kFrameWatchIntervalMs);
    QObject::connect(&frame_watch_, &QTimer::timeout, this, [this] {
        settle_frames();
        bool waiting = false;
        for (const Slot& each : slots_) {
            waiting = waiting || (each.kind == ControlKind::window && !each.frame_known &&
                                  each.widget != nullptr && each.widget->isVisible());
        }
        if (!waiting || ++frame_watch_ticks_ >= kFrameWatchTicks) {
            frame_watch_.stop();
        }
    });
}

QtPlatform::~QtPlatform() {
    QCoreApplication::instance()->removeEventFilter(this);
    // Nothing installed may outlive the platform it speaks to.
    set_fatal_error_handler(nullptr);
    set_message_box_call(nullptr);
    for (Slot& each : slots_) {
        if (each.widget != nullptr && each.widget->isWindow()) {
            delete each.widget.data();
        }
    }
    for (QPointer<QWidget>& gone : destroyed_) {
        delete gone.data(); // null when Qt has deleted it already
    }
}

QtPlatform::Slot* QtPlatform::slot(SystemWindow window) {
    return const_cast<Slot*>(std::as_const(*this).slot(window));
}

const QtPlatform::Slot* QtPlatform::slot(SystemWindow window) const {
    if (window == SystemWindow::none || index_of(window) >= slots_.size()) {
        return nullptr;
    }
    const Slot& found = slots_[index_of(window)];
    return found.widget != nullptr ? &found : nullptr;
}

QWidget* QtPlatform::widget(SystemWindow window) const {
    const Slot* found = slot(window);
    return found != nullptr ? found->widget.data() : nullptr;
}

SystemWindow QtPlatform::handle_of(const QObject* object) const {
    if (object == nullptr) {
        return SystemWindow::none;
    }
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].widget == object) {
            return static_cast<SystemWindow>(i + 1);
        }
    }
    return SystemWindow::none;
}

bool QtPlatform::frame_settled(SystemWindow window) const {
    const Slot* found = slot(window);
    return found != nullptr && found->frame_known;
}

// Process.

void QtPlatform::enter_program_directory() {
    QDir::setCurrent(QCoreApplication::applicationDirPath());
}

std::uint32_t QtPlatform::uptime_milliseconds() {
    return uptime_();
}

Size QtPlatform::screen_size() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {};
    }
    return {screen->size().width(), screen->size().height()};
}

void QtPlatform::exit_process(int code) {
    // At once: no static object is destroyed while the QApplication is alive.
    (void)std::fflush(nullptr); // nowhere left to report a failed flush
    std::_Exit(code);
}

// Windows.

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
        QObject::connect(edit, &QLineEdit::textChanged, this, [this, handle](const QString& now) {
            if (QWidget* shown = widget(handle)) {
                describe(*shown, now);
                platform_events().on_content_changed(handle);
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
                platform_events().on_click(handle);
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
    control->setAccessibleName(from_gbk(description.name != nullptr ? description.name : ""));
    describe(*control, text);

    Slot& added = slots_.emplace_back();
    added.widget = control;
    added.kind = description.kind;
    return handle;
}

void QtPlatform::describe(QWidget& widget, const QString& text) {
    widget.setAccessibleDescription(text);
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
    return QFontMetrics(font_).height() + 2 * EditControl::kEdge;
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
    if (capacity == 0) {
        return 0;
    }
    const Slot* found = slot(window);
    const std::string text = found != nullptr ? to_gbk(text_of(*found)) : std::string();
    const std::size_t count = std::min(text.size(), capacity - 1);
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return count;
}

void QtPlatform::set_text(SystemWindow window, const char* text) {
    Slot* const found = slot(window);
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
    if (QWidget* still = widget(window)) {
        describe(*still, shown);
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

// Message box.

BoxResult QtPlatform::message_box(SystemWindow owner, const char* text, const char* caption,
                                  std::uint32_t style) {
    QWidget* const owner_window = widget(owner) != nullptr ? widget(owner)->window() : nullptr;
    QMessageBox box(owner_window);
    box.setWindowTitle(from_gbk(caption != nullptr ? caption : ""));
    box.setTextFormat(Qt::PlainText);
    const QString message = box_lines(from_gbk(text != nullptr ? text : ""));
    const QString shown = shown_in_box(message);
    box.setText(shown);
    if (shown != message) {
        box.setAccessibleDescription(message); // the whole of it, for a screen reader
    }
    box.setIcon(box_icon(style));

    const std::vector<BoxButton> buttons = box_buttons(style);
    std::vector<std::pair<QPushButton*, BoxResult>> results;
    for (const BoxButton& each : buttons) {
        QPushButton* button =
            box.addButton(QString::fromUtf16(each.caption), QMessageBox::ActionRole);
        results.emplace_back(button, each.result);
        if (each.result == BoxResult::cancel) {
            box.setEscapeButton(button); // Esc and the close button are Cancel
        }
    }
    if (results.size() == 1) {
        box.setEscapeButton(results.front().first); // ... or the one button there is
    }
    const std::size_t default_index = (style >> kDefaultButtonShift) & kDefaultButtonMask;
    box.setDefaultButton(results[default_index < results.size() ? default_index : 0].first);

    if ((style & (kTaskModal | kSystemModal)) != 0) {
        box.setWindowModality(Qt::ApplicationModal); // no window of the program takes input
    } else {
        box.setWindowModality(owner_window != nullptr ? Qt::WindowModal : Qt::NonModal);
    }
    // As a Win32 box: a close button but no minimise or maximise, and wide enough for its
    // caption beside the title bar's icon and button.
    Qt::WindowFlags flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint |
                            Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint;
    if ((style & kSystemModal) != 0) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    box.setWindowFlags(flags);
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const int caption_width =
            QFontMetrics(QApplication::font()).horizontalAdvance(box.windowTitle());
        grid->addItem(new QSpacerItem(caption_width + kBoxTitleBarExtra, 0), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }

    QEventLoop loop;
    OpenBox open{&box, &loop};
    open_boxes_.push_back(&open);
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    box.show();
    box.raise();
    box.activateWindow();
    loop.exec(QEventLoop::DialogExec);
    open_boxes_.erase(std::find(open_boxes_.begin(), open_boxes_.end(), &open));
    QAbstractButton* const pressed = box.clickedButton();
    box.hide();
    if (open.ended_by_quit) {
        return BoxResult::failed;
    }
    for (const auto& [button, result] : results) {
        if (button == pressed) {
            return result;
        }
    }
    return BoxResult::failed;
}

// Message loop.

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
    const bool consumed = platform_events().on_key_down(handle, key, modifiers);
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
            platform_events().on_close_request(window);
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
                platform_events().on_activated(window);
            } else {
                platform_events().on_deactivated(window);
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
