#include "tests/qt/scenario_driver.h"

#include "app/runtime.h"
#include "app/runtime_state.h"
#include "game/game.h"
#include "game/game_window.h"
#include "tests/qt/player_input.h"
#include "tests/scenarios/leak_check.h"
#include "tests/scenarios/named_controls.h"
#include "tests/scenarios/player.h"
#include "tests/support/simulator.h"

#include <QApplication>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <optional>

namespace dravelo::scenarios {
namespace {

// How often the driver looks for a message box to answer. Also what wakes a wait for the game.
constexpr int kTickMs = 2;
// How long the game may stand still, no action played and no box answered, before the driver
// ends it: only a game that hangs waits this long.
constexpr auto kPatience = std::chrono::seconds(10);
constexpr int kAbandoned = 99; // the quit code of a game the driver had to end

std::string describe(const QWidget* widget) {
    if (widget == nullptr) {
        return "none";
    }
    const QString name = widget->objectName();
    return name.isEmpty() ? widget->metaObject()->className() : name.toStdString();
}

} // namespace

QtDriver::QtDriver() : platform_([this] { return uptime_; }) {}

void QtDriver::answer_boxes_with(BoxHandler& handler) {
    handler_ = &handler;
    note_progress();
    QTimer::singleShot(kTickMs, &timers_, [this] { watch(); });
}

void QtDriver::note_progress() {
    last_progress_ = std::chrono::steady_clock::now();
}

QWidget* QtDriver::control(std::string_view name) const {
    for (const NamedControl& each : kNamedControls) {
        if (each.name == name) {
            return platform_.widget(testing::system_window_of(each.id));
        }
    }
    return nullptr;
}

QWidget* QtDriver::game_window() const {
    return platform_.widget(testing::game_window_handle());
}

// Keys go where a keyboard's go: to the window that holds the keyboard focus, which hands them
// to its focused widget.
QWindow* QtDriver::keyboard_window() {
    return QGuiApplication::focusWindow();
}

bool QtDriver::shown() {
    const QWidget* window = game_window();
    return window != nullptr && window->isVisible() && QApplication::activeWindow() == window &&
           QApplication::focusWidget() != nullptr &&
           platform_.frame_settled(testing::game_window_handle());
}

void QtDriver::abandon(const std::string& why) {
    if (abandoned_) {
        return;
    }
    abandoned_ = true;
    troubles_.push_back(why + " (active window: " + describe(QApplication::activeWindow()) +
                        ", modal: " + describe(QApplication::activeModalWidget()) +
                        ", focus: " + describe(QApplication::focusWidget()) + ")");
    quit_message_loop(kAbandoned); // ends any open box at once, then the loop
}

// One look for a box to answer, from whichever event loop runs: the game's, or a box's own.
void QtDriver::watch() {
    // Armed again first, so that the watch goes on while a box is answered from this very call.
    QTimer::singleShot(kTickMs, &timers_, [this] { watch(); });
    if (abandoned_) {
        return;
    }
    if (std::chrono::steady_clock::now() - last_progress_ > kPatience) {
        abandon("the game stood still");
        return;
    }
    std::erase_if(answered_, [](const QPointer<QMessageBox>& box) { return box.isNull(); });
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // A player reads the box once it is up and has taken the activation from the game window.
    if (box == nullptr || !box->isVisible() || QApplication::activeWindow() != box ||
        std::find(answered_.begin(), answered_.end(), box) != answered_.end()) {
        return;
    }
    answer(*box);
}

void QtDriver::answer(QMessageBox& box) {
    note_progress();
    answered_.emplace_back(&box);
    const QPointer<QMessageBox> open = &box;
    // The text without the line breaks the box makes in a word too wide for it (U+2028).
    const BoxSeen seen{box.windowTitle().toStdString(),
                       QString(box.text()).remove(QChar::LineSeparator).toStdString()};
    const BoxAnswer how = handler_ != nullptr ? handler_->box_opened(seen) : BoxAnswer::ok;
    if (open.isNull() || !open->isVisible() || abandoned_) {
        return; // ended meanwhile
    }
    testing::close_box(*open, how);
    note_progress();
    if (!open.isNull() && open->isVisible()) {
        // Left in `answered_`: a second answer would only hide the first one's failure.
        troubles_.push_back("the box \"" + seen.text + "\" stayed open after " +
                            format_entry(Answer{how}));
    }
}

// An action is over once the game has done with it: the game is gone, or a box is open (then
// the action was tried while that box was open), or the game window is active again, which it
// becomes only some time after the last box of the action has closed.
void QtDriver::settle() {
    QCoreApplication::processEvents();
    while (!abandoned_ && running() && QApplication::activeModalWidget() == nullptr &&
           QApplication::activeWindow() != game_window()) {
        // The box watch wakes this every tick, and ends the game should it never settle.
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    note_progress();
}

void QtDriver::set_uptime(std::uint32_t milliseconds) {
    uptime_ = milliseconds;
}

void QtDriver::type_text(std::string_view /*control*/, std::string_view text) {
    note_progress();
    // The control holds the focus: the keys go there. ASCII from the keyboard, anything else as
    // an input method commits it, one character at a time.
    const QString typed = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    for (qsizetype at = 0; at < typed.size();) {
        const qsizetype length = typed.at(at).isHighSurrogate() && at + 1 < typed.size() ? 2 : 1;
        const QString character = typed.mid(at, length);
        at += length;
        QWindow* window = keyboard_window();
        if (window == nullptr) {
            troubles_.push_back("no window holds the keyboard focus for " +
                                character.toStdString());
        } else if (length == 1 && character.front().unicode() < 0x80) {
            QTest::keyClick(window, static_cast<char>(character.front().unicode()));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(character);
            QCoreApplication::sendEvent(window->focusObject(), &commit);
        }
    }
    settle();
}

void QtDriver::click(std::string_view name) {
    note_progress();
    const QWidget* target = control(name);
    if (target == nullptr) {
        troubles_.push_back("no control " + std::string(name) + " to click");
        return;
    }
    const QWidget* window = target->window();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      target->mapTo(window, target->rect().center()));
    settle();
}

void QtDriver::press(const KeyChord& chord) {
    note_progress();
    // An Alt+F4 that the game does not take, the backend turns into a close request itself, as
    // the window system does with it; the player only presses the keys.
    QWindow* window = keyboard_window();
    if (window == nullptr) {
        troubles_.push_back("no window holds the keyboard focus for " +
                            format_entry(PressKey{chord}));
        return;
    }
    const Modifiers modifiers{chord.ctrl, chord.shift, chord.alt};
    QTest::keyClick(window, testing::qt_key(chord.key, modifiers),
                    testing::qt_modifiers(modifiers));
    settle();
}

void QtDriver::close_window() {
    note_progress();
    if (QWidget* window = game_window()) {
        testing::request_close(*window);
    }
    settle();
}

bool QtDriver::running() {
    const SystemWindow window = testing::game_window_handle();
    return window != SystemWindow::none && platform_.exists(window);
}

Observation QtDriver::observe() {
    Observation seen;
    const QWidget* focused = QApplication::focusWidget();
    for (const NamedControl& each : kNamedControls) {
        if (focused != nullptr && control(each.name) == focused) {
            seen.focus = std::string(each.name);
        }
    }
    if (const QWidget* bar = control("按钮2")) {
        seen.bar = bar->width();
    }
    if (const auto* cheat_box = qobject_cast<const QLineEdit*>(control("编辑框1"))) {
        seen.cheat_shown = cheat_box->isVisible();
        seen.cheat_text = cheat_box->text().toStdString();
    }
    if (const auto* guess_box = qobject_cast<const QLineEdit*>(control("猜数"))) {
        seen.guess_text = guess_box->text().toStdString();
    }
    return seen;
}

namespace {

Play play_game(const Scenario& scenario) {
    QtDriver driver;
    Player player(scenario, driver);
    driver.answer_boxes_with(player);
    player.prepare();

    // The event loop plays one step at a time, each from a timer of its own, as it would take
    // the player's input.
    bool outlived = false;
    std::function<void()> step;
    std::function<void()> start;
    QObject steps; // owns the pending steps: none outlives this game
    step = [&] {
        if (driver.abandoned()) {
            return;
        }
        if (player.play_next()) {
            QTimer::singleShot(0, &steps, step);
        } else if (driver.running() && !driver.abandoned()) {
            outlived = true; // the scenario is over, the game is not: end it
            driver.close_window();
        }
    };
    start = [&] {
        if (driver.abandoned()) {
            return;
        }
        if (!driver.shown()) {
            QTimer::singleShot(kTickMs, &steps, start);
            return;
        }
        player.started();
        QTimer::singleShot(0, &steps, step);
    };
    QTimer::singleShot(0, &steps, start);
    const int exit_code = run_program(driver.platform(), game_main);
    player.ended(outlived || driver.abandoned() ? std::nullopt : std::optional<int>(exit_code));
    return {player.transcript(), driver.troubles()};
}

} // namespace

Play play_on_qt(const Scenario& scenario) {
    Play played = play_game(scenario);
    note_leaked_blocks(played);
    return played;
}

} // namespace dravelo::scenarios
