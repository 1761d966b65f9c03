// The scenarios against the real game on the Win32 backend, played from outside as a player
// plays it: the game runs as a process of its own (dravelo_uptime_game.exe, whose clock reads the
// uptime set here), keys and mouse buttons reach it through the system's input queue, and a
// message box is answered while the action that opened it has not returned yet.
#pragma once

#include "tests/scenarios/driver.h"
#include "tests/scenarios/player.h"
#include "tests/scenarios/scenario.h"
#include "tests/win32/remote_game.h"
#include "tests/win32/uptime_block.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace dravelo::scenarios {

class Win32Driver final : public GameDriver {
  public:
    // `program`: the Windows path of dravelo_uptime_game.exe.
    explicit Win32Driver(std::string program);
    ~Win32Driver() override;
    Win32Driver(const Win32Driver&) = delete;
    Win32Driver& operator=(const Win32Driver&) = delete;

    // Every box from now on goes to `handler`, once it is open and active, and is closed as the
    // handler answers.
    void answer_boxes_with(BoxHandler& handler);

    // Starts the game, its first draw reading the uptime set so far. False when it did not come
    // up (see troubles()).
    bool start();
    // After the last step: the exit code once the game has ended by itself, or nothing when it
    // still runs (it is closed then) or had to be abandoned.
    [[nodiscard]] std::optional<int> finish();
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
    [[nodiscard]] HWND control(std::string_view name) const;
    // Plays one input, then answers the boxes it opened. A game that stops answering is ended.
    template <typename Input> void play(Input input);
    void answer_boxes();
    void abandon(const std::string& why);

    std::string program_;
    win32_tests::UptimeBlock block_;
    std::unique_ptr<win32_tests::RemoteGame> game_;
    BoxHandler* handler_ = nullptr;
    std::vector<HWND> answering_; // boxes handed to the handler and not yet closed
    std::vector<std::string> troubles_;
    bool abandoned_ = false;
};

// Plays the game of `scenario` on a fresh start of `program`; returns what it recorded and the
// driver's troubles.
[[nodiscard]] Play play_on_win32(const Scenario& scenario, const std::string& program);

} // namespace dravelo::scenarios
