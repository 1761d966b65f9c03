// The scenarios against the real game on the Win32 backend, played from outside as a player
// plays it: the game runs as a process of its own (dravelo_uptime_game.exe, whose clock reads the
// uptime set here), keys and mouse buttons reach it through the system's input queue, and a
// message box is answered while the action that opened it has not returned yet.
#pragma once

#include "tests/scenarios/outside_driver.h"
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

class Win32Driver final : public OutsideDriver {
  public:
    // `program`: the Windows path of dravelo_uptime_game.exe.
    explicit Win32Driver(std::string program);
    ~Win32Driver() override;
    Win32Driver(const Win32Driver&) = delete;
    Win32Driver& operator=(const Win32Driver&) = delete;

    // Starts the game, its first draw reading the uptime set so far. False when it did not come
    // up (see troubles()).
    bool start() override;
    [[nodiscard]] std::optional<int> finish() override;

    void set_uptime(std::uint32_t milliseconds) override;
    void type_text(std::string_view control, std::string_view text) override;
    void click(std::string_view name) override;
    void press(const KeyChord& chord) override;
    void close_window() override;
    bool running() override;
    Observation observe() override;

  private:
    [[nodiscard]] HWND control(std::string_view name) const;
    void answer_boxes() override;
    void end_game() override;

    std::string program_;
    win32_tests::UptimeBlock block_;
    std::unique_ptr<win32_tests::RemoteGame> game_;
    std::vector<HWND> answering_; // boxes handed to the handler and not yet closed
};

// Plays the game of `scenario` on a fresh start of `program`; returns what it recorded and the
// driver's troubles.
[[nodiscard]] Play play_on_win32(const Scenario& scenario, const std::string& program);

} // namespace dravelo::scenarios
