#include "tests/qt/qt_game_fixture.h"

#include "app/runtime.h"
#include "app/runtime_state.h"
#include "game/game.h"
#include "tests/support/simulator.h"
#include "values/blocks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>
#include <memory>
#include <utility>

namespace dravelo::testing {
namespace {

// How often the fixture looks whether the next step can start.
constexpr int kTickMs = 5;
// How long the fixture waits with nothing moving (no step started, no action returned) before it
// ends the game: only a game or a step that hangs waits this long.
constexpr auto kPatience = std::chrono::seconds(10);

QWindow* window_handle(QWidget* widget) {
    return widget != nullptr ? widget->window()->windowHandle() : nullptr;
}

} // namespace

QtGame::QtGame()
    : platform([this] {
          const std::uint32_t now = uptimes.front();
          if (uptimes.size() > 1) {
              uptimes.pop_front();
          }
          return now;
      }) {}

void QtGame::SetUp() {
    ASSERT_EQ(live_block_count(), 0u);
}

void QtGame::TearDown() {
    EXPECT_EQ(live_block_count(), 0u) << "a block leaked";
}

int QtGame::play() {
    finished_ = false;
    last_progress_ = std::chrono::steady_clock::now();
    schedule();
    const int code = run_program(platform, game_main);
    finished_ = true;
    if (!steps_.empty()) {
        ADD_FAILURE() << "the game ended before the step: " << steps_.front().what;
    }
    return code;
}

void QtGame::when(std::string what, std::function<bool()> ready, std::function<void()> act) {
    Step step;
    step.what = std::move(what);
    step.ready = std::move(ready);
    step.act = std::move(act);
    steps_.push_back(std::move(step));
}

void QtGame::then(std::function<void()> act) {
    when("", nullptr, std::move(act));
}

void QtGame::schedule() {
    QTimer::singleShot(kTickMs, &timers_, [this] { advance(); });
}

// An action that opens a message box returns only once the box has closed; until then the box's
// own loop runs, and so do the timers. While a box that the innermost action opened is up, the
// steps go on from that loop; otherwise the action is still at work (QTest handles events after
// every key and click), and no step starts before it returns.
bool QtGame::action_under_way() const {
    if (actions_.empty()) {
        return false;
    }
    const QWidget* box = QApplication::activeModalWidget();
    const bool waits_in_box = box != nullptr && box->isVisible() &&
                              QThread::currentThread()->loopLevel() > actions_.back();
    return !waits_in_box;
}

void QtGame::advance() {
    if (finished_) {
        return;
    }
    // Armed again first, so that the steps go on while an action below waits in a box's loop.
    schedule();
    // An action at work is progress, however long it takes under load (a mebibyte typed under
    // the sanitizers); one that never returned would end at the test's time-out.
    if (action_under_way()) {
        last_progress_ = std::chrono::steady_clock::now();
        return;
    }
    if (steps_.empty()) {
        give_up_if_stuck("the game to end after its last step");
        return;
    }
    if (steps_.front().ready && !steps_.front().ready()) {
        give_up_if_stuck(steps_.front().what);
        return;
    }
    const std::function<void()> act = std::move(steps_.front().act);
    steps_.pop_front();
    last_progress_ = std::chrono::steady_clock::now();
    if (act) {
        actions_.push_back(QThread::currentThread()->loopLevel());
        act();
        actions_.pop_back();
        last_progress_ = std::chrono::steady_clock::now();
    }
}

void QtGame::give_up_if_stuck(const std::string& waiting_for) {
    if (std::chrono::steady_clock::now() - last_progress_ > kPatience) {
        abandon("waited in vain for: " + waiting_for);
    }
}

void QtGame::abandon(const std::string& why) {
    const QWidget* active = QApplication::activeWindow();
    const QWidget* focused = QApplication::focusWidget();
    ADD_FAILURE() << why << " (active window: "
                  << (active != nullptr ? active->metaObject()->className() : "none")
                  << (active != nullptr && active == game_window() ? " (the game window)" : "")
                  << ", modal: " << (QApplication::activeModalWidget() != nullptr ? "yes" : "no")
                  << ", focus: "
                  << (focused != nullptr ? focused->objectName().toStdString() : "none") << ")";
    steps_.clear();
    finished_ = true;
    quit_message_loop(kAbandoned); // ends any box at once, then the loop
}

QWidget* QtGame::control(ControlId id) const {
    return platform.widget(system_window_of(id));
}

QWidget* QtGame::game_window() const {
    return platform.widget(testing::game_window_handle());
}

SystemWindow QtGame::handle(ControlId id) {
    return system_window_of(id);
}

SystemWindow QtGame::game_window_handle() {
    return testing::game_window_handle();
}

QMessageBox* QtGame::open_box() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

void QtGame::wait_until_shown() {
    when("the game window shown, active and framed, the focus in a control", [this] {
        const QWidget* window = game_window();
        return window != nullptr && window->isVisible() && QApplication::activeWindow() == window &&
               QApplication::focusWidget() != nullptr &&
               platform.frame_settled(game_window_handle());
    });
}

void QtGame::click(ControlId id) {
    then([this, id] {
        QWidget* target = control(id);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(window_handle(target), Qt::LeftButton, Qt::NoModifier,
                          target->mapTo(target->window(), target->rect().center()));
    });
}

void QtGame::type(const QString& text) {
    then([this, text] {
        for (const QChar character : text) {
            QTest::keyClick(window_handle(game_window()), character.toLatin1());
        }
    });
}

void QtGame::commit(const QString& text) {
    then([text] {
        QInputMethodEvent event;
        event.setCommitString(text);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    });
}

void QtGame::press(int key, Qt::KeyboardModifiers modifiers) {
    then([this, key, modifiers] {
        QTest::keyClick(window_handle(game_window()), static_cast<Qt::Key>(key), modifiers);
    });
}

void QtGame::answer_box(const QString& text, scenarios::BoxAnswer answer, bool another_follows) {
    when("a message box saying " + text.toStdString(),
         [] { return open_box() != nullptr && open_box()->isVisible(); });
    auto answered = std::make_shared<QPointer<QMessageBox>>();
    then([this, text, answer, answered] {
        QMessageBox* box = open_box();
        ASSERT_NE(box, nullptr);
        *answered = box;
        // The text as the message gave it: without the line breaks the box makes in a word too
        // wide for it (U+2028; message_box_test checks them).
        BoxSeen seen{box->windowTitle(),
                     QString(box->text()).remove(QChar::LineSeparator),
                     {},
                     box->icon(),
                     box->windowModality(),
                     {}};
        seen.description = box->accessibleDescription();
        for (const QAbstractButton* button : box->buttons()) {
            seen.buttons.push_back(button->text());
        }
        boxes.push_back(seen);
        EXPECT_EQ(seen.text, text);
        EXPECT_EQ(seen.caption, utf8("信息："));
        EXPECT_EQ(seen.buttons, QStringList{utf8("确定")});
        EXPECT_EQ(seen.icon, QMessageBox::NoIcon);
        EXPECT_EQ(seen.modality, Qt::ApplicationModal);
        close_box(*box, answer);
    });
    when("the box gone", [answered] { return answered->isNull() || !(*answered)->isVisible(); });
    if (!another_follows) {
        // On Wayland the compositor activates the window again some time after the box has
        // gone; the focus is given on that activation.
        when("the game window active again, the focus in a control", [this] {
            return QApplication::activeModalWidget() == nullptr && game_window() != nullptr &&
                   QApplication::activeWindow() == game_window() &&
                   QApplication::focusWidget() != nullptr;
        });
    }
}

void QtGame::expect_focus(ControlId id) {
    then([this, id] {
        EXPECT_EQ(QApplication::focusWidget(), control(id))
            << "focus on "
            << (QApplication::focusWidget() != nullptr
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : std::string("nothing"));
        EXPECT_EQ(platform.focus(), handle(id));
    });
}

int pixels_of_colour(const QImage& image, const QColor& colour) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixelColor(x, y) == colour ? 1 : 0;
        }
    }
    return count;
}

} // namespace dravelo::testing
