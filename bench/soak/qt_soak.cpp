// The soak through the Qt backend, on Qt's offscreen platform unless QT_QPA_PLATFORM says
// otherwise: 10,000 scripted guesses, cheat presses and Tab moves, as a player makes them (mouse
// clicks, keys, pastes), every message box answered with a click on its OK button.
#include "app/properties.h"
#include "app/runtime.h"
#include "bench/soak/soak_meter.h"
#include "bench/soak/soak_script.h"
#include "game/game_window.h"
#include "game/program.h"
#include "platform/qt/qt_platform.h"
#include "tests/qt/offscreen_warnings.h"
#include "tests/support/simulator.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace dravelo::soak {
namespace {

namespace gw = game_window;
using testing::system_window_of;

constexpr std::size_t kActions = 10'000;

class QtSoak final : public QObject {
  public:
    explicit QtSoak(qt::QtPlatform& platform) : platform_(platform) {
        // Two timers: one that acts, once the game window takes input; one that answers a box,
        // which it does inside the box's own loop, while the acting one waits for its click.
        QObject::connect(&act_, &QTimer::timeout, this, [this] { act(); });
        QObject::connect(&answer_, &QTimer::timeout, this, [this] { answer(); });
        act_.start(0);
        answer_.start(1);
    }

    [[nodiscard]] const SoakMeter& meter() const noexcept { return meter_; }

  private:
    [[nodiscard]] QWidget* control(ControlId id) const {
        return platform_.widget(system_window_of(id));
    }

    // The game window is active, no box is open and a control has the focus.
    [[nodiscard]] bool takes_input() const {
        const QWidget* window = platform_.widget(testing::game_window_handle());
        return window != nullptr && QApplication::activeModalWidget() == nullptr &&
               QApplication::activeWindow() == window && QApplication::focusWidget() != nullptr;
    }

    void act() {
        if (!takes_input()) {
            return;
        }
        QWindow* window = control(gw::猜数)->window()->windowHandle();
        if (step_ == kActions) {
            act_.stop();
            QTest::keyClick(window, Qt::Key_Escape);
            return;
        }
        const Action action = action_at(step_);
        const std::size_t boxes_before = boxes_;
        const bool took_effect = perform(action, *window);
        meter_.count_boxes(boxes_ - boxes_before);
        meter_.after_action(step_, action, took_effect);
        ++step_;
    }

    bool perform(Action action, QWindow& window) {
        if (action == Action::cheat) {
            const QWidget* cheat_box = control(gw::编辑框1);
            const bool was_shown = cheat_box->isVisible();
            click(gw::作弊);
            return cheat_box->isVisible() != was_shown;
        }
        if (action == Action::tab) {
            const QWidget* before = QApplication::focusWidget();
            QTest::keyClick(&window, Qt::Key_Tab);
            return QApplication::focusWidget() != before;
        }
        const QString guess = QString::fromStdString(
            guess_for(action, read_int_property(gw::kId, gw::按钮2, property::kWidth), step_));
        click(gw::猜数);
        if (action == Action::long_text) {
            QGuiApplication::clipboard()->setText(guess);
            QTest::keyClick(&window, Qt::Key_V, Qt::ControlModifier);
        } else {
            for (const QChar character : guess) {
                QTest::keyClick(&window, character.toLatin1());
            }
        }
        auto* guess_box = static_cast<QLineEdit*>(control(gw::猜数));
        if (guess_box->text() != guess) {
            return false; // typed or pasted text went astray
        }
        const std::size_t boxes_before = boxes_;
        click(gw::按钮1); // returns once the handler, and every box it opened, is done
        return boxes_ > boxes_before && guess_box->text().isEmpty();
    }

    void click(ControlId id) {
        const QWidget* target = control(id);
        QTest::mouseClick(target->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          target->mapTo(target->window(), target->rect().center()));
    }

    void answer() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible() || box->buttons().isEmpty()) {
            return;
        }
        ++boxes_;
        QTest::mouseClick(box->buttons().front(), Qt::LeftButton);
    }

    qt::QtPlatform& platform_;
    QTimer act_;
    QTimer answer_;
    SoakMeter meter_{"Qt backend (" + QGuiApplication::platformName().toStdString() + ")",
                     kActions};
    std::size_t step_ = 0;
    std::size_t boxes_ = 0;
};

} // namespace
} // namespace dravelo::soak

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    dravelo::testing::quiet_offscreen_warnings();
    const QApplication application(argc, argv);
    std::uint32_t uptime = 12345;
    dravelo::qt::QtPlatform platform([&uptime] { return uptime += 7; });
    const dravelo::soak::QtSoak soak(platform);
    const int code = dravelo::play_game(platform);
    if (code != 0) {
        (void)std::fprintf(stderr, "the game ended with %d\n", code);
        return EXIT_FAILURE;
    }
    return soak.meter().report();
}
