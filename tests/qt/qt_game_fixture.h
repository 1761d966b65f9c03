// The game on the real Qt backend, in this process (QT_QPA_PLATFORM=offscreen). run_program
// blocks in the event loop, so a test queues steps first and the fixture plays them from timers,
// as the simulated platform's script does: each once the step before it has returned (or, where
// that step opened a message box, while the box is open) and its condition holds. Input goes
// through the window system's path (QTest on the QWindow), so modal blocking and focus work as
// for a player.
#pragma once

#include "game/game_window.h"
#include "platform/qt/qt_platform.h"
#include "tests/qt/player_input.h"

#include <QColor>
#include <QImage>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dravelo::testing {

struct BoxSeen {
    QString caption;
    QString text; // without the line breaks the box makes in a word too wide for it
    QStringList buttons;
    QMessageBox::Icon icon;
    Qt::WindowModality modality;
    QString description; // its accessible description
};

class QtGame : public ::testing::Test {
  protected:
    static constexpr int kAbandoned = 99; // the exit code of a game the fixture had to stop

    QtGame();
    void SetUp() override;
    void TearDown() override;

    // Runs the game through the queued steps; returns its exit code.
    int play();

    // Queues a step: `act` runs once the step before it has returned and `ready` holds. A step
    // that waits a few seconds with nothing moving (its condition false, or the action before it
    // not returned) fails the test and ends the game. An action that opens a message box returns
    // only once the box has closed: the steps after it run from the box's loop meanwhile.
    void when(std::string what, std::function<bool()> ready, std::function<void()> act = {});
    void then(std::function<void()> act);

    // Steps a player takes.
    void wait_until_shown(); // the game window active, the focus in a control, the frame settled
    void click(ControlId id);
    void type(const QString& text);   // ASCII, key by key
    void commit(const QString& text); // as an input method commits it
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // Waits for a message box, notes it in `boxes`, checks it has `text` and the game's look,
    // closes it as told, then waits until it has gone and, unless another box follows at once,
    // until the game window is active again.
    void answer_box(const QString& text, scenarios::BoxAnswer answer = scenarios::BoxAnswer::ok,
                    bool another_follows = false);

    void expect_focus(ControlId id);

    // What a test reads.
    [[nodiscard]] QWidget* control(ControlId id) const;
    [[nodiscard]] QWidget* game_window() const;
    [[nodiscard]] static SystemWindow handle(ControlId id);
    [[nodiscard]] static SystemWindow game_window_handle();
    [[nodiscard]] static QMessageBox* open_box();
    [[nodiscard]] static QString utf8(const char* text) { return QString::fromUtf8(text); }

    std::deque<std::uint32_t> uptimes{0}; // one per reading; the last one stays
    qt::QtPlatform platform;
    std::vector<BoxSeen> boxes;

  private:
    struct Step {
        std::string what;
        std::function<bool()> ready;
        std::function<void()> act;
    };

    [[nodiscard]] bool action_under_way() const;
    void advance();
    void schedule();
    void give_up_if_stuck(const std::string& waiting_for);
    void abandon(const std::string& why);

    QObject timers_; // owns the pending timers: they go with the test
    std::deque<Step> steps_;
    // The actions that have started and not returned, innermost last: the event loop level each
    // started at.
    std::vector<int> actions_;
    std::chrono::steady_clock::time_point last_progress_;
    bool finished_ = false; // no step runs any more
};

// How many pixels of `image` are exactly `colour`.
[[nodiscard]] int pixels_of_colour(const QImage& image, const QColor& colour);

} // namespace dravelo::testing
