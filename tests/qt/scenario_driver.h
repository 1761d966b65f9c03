// The scenarios on the real Qt backend, in this process (QT_QPA_PLATFORM=offscreen). Every action
// goes the way a player's input goes: key clicks and mouse clicks through the window system's
// path to the QWindow (so that a modal box blocks them), committed text as an input method sends
// it, and close requests as the title bar's close box sends them. A message box is answered from
// inside its own event loop, while the action that opened it has not returned yet.
#pragma once

#include "platform/qt/qt_platform.h"
#include "tests/scenarios/driver.h"
#include "tests/scenarios/player.h"
#include "tests/scenarios/scenario.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class QWindow;

namespace dravelo::scenarios {

class QtDriver final : public GameDriver {
  public:
    QtDriver();

    // The backend the game runs on; its clock reads the uptime set here.
    [[nodiscard]] qt::QtPlatform& platform() noexcept { return platform_; }

    // Every box from now on goes to `handler`, once it is open and active, and is closed as the
    // handler answers. Also starts watching for a game that no longer moves.
    void answer_boxes_with(BoxHandler& handler);

    // Whether the game window is up as a player first sees it: shown, active, a control focused,
    // its frame settled.
    [[nodiscard]] bool shown();

    // Ends the game at once (a quit request, which also ends any open box) and notes why.
    void abandon(const std::string& why);
    [[nodiscard]] bool abandoned() const noexcept { return abandoned_; }
    // What went wrong on the runner's side, beyond what the transcript shows.
    [[nodiscard]] const std::vector<std::string>& troubles() const noexcept { return troubles_; }

    void set_uptime(std::uint32_t milliseconds) override;
    void type_text(std::string_view control, std::string_view text) override;
    void click(std::string_view name) override;
    void press(const KeyChord& chord) override;
    void close_window() override;
    bool running() override;
    Observation observe() override;

  private:
    [[nodiscard]] QWidget* control(std::string_view name) const;
    [[nodiscard]] QWidget* game_window() const;
    [[nodiscard]] static QWindow* keyboard_window();
    void watch();
    void answer(QMessageBox& box);
    void settle();
    void note_progress();

    std::uint32_t uptime_ = 0;
    qt::QtPlatform platform_;
    BoxHandler* handler_ = nullptr;
    std::vector<QPointer<QMessageBox>> answered_; // answered, or being answered
    std::vector<std::string> troubles_;
    std::chrono::steady_clock::time_point last_progress_;
    bool abandoned_ = false;
    QObject timers_; // owns the pending timers: none outlives the driver
};

// Plays the game of `scenario` on a fresh Qt backend; returns what it recorded, the driver's
// troubles, and a trouble when a block of memory is left once the game is over.
[[nodiscard]] Play play_on_qt(const Scenario& scenario);

} // namespace dravelo::scenarios
