// The scenarios against the game's page in a browser (Chromium, Firefox or WebKitGTK), played
// from outside as a player plays it: the test page (dravelo_test.html, whose clock reads the
// uptime set here) in a browser driven through WebDriver, the mouse and the keyboard as real
// input, and what the page shows read from its elements. A message box is answered while the
// action that opened it has not finished yet: the game waits in it.
#pragma once

#include "tests/scenarios/outside_driver.h"
#include "tests/scenarios/player.h"
#include "tests/scenarios/scenario.h"
#include "tests/web/browser.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravelo::scenarios {

class PageDriver final : public OutsideDriver {
  public:
    // `page`: the test page's file:// address.
    PageDriver(web_tests::Browser& browser, std::string page);

    // Opens the page, its first draw reading the uptime set so far, and waits until the game
    // window is up as a player first sees it. False when it did not come up (see troubles()).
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
    // Waits until the game waits for the player again: in its loop, in a box, or ended.
    std::string settle();
    void answer_boxes() override;
    void click_element(const std::string& selector);

    web_tests::Browser& browser_;
    std::string page_;
    std::uint32_t uptime_ = 0;
};

// Plays the game of `scenario` on a fresh load of the test page at `page`; returns what it
// recorded and the driver's troubles.
[[nodiscard]] Play play_in_browser(const Scenario& scenario, web_tests::Browser& browser,
                                   const std::string& page);

} // namespace dravelo::scenarios
