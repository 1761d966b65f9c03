// The scenarios against the game's page in headless Chromium, played from outside as a player
// plays it: the test page (dravelo_test.html, whose clock reads the uptime set here) in a browser
// driven through WebDriver, the mouse and the keyboard as real input, and what the page shows
// read from its elements. A message box is answered while the action that opened it has not
// finished yet: the game waits in it.
#pragma once

#include "tests/scenarios/driver.h"
#include "tests/scenarios/player.h"
#include "tests/scenarios/scenario.h"
#include "tests/web/browser.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dravelo::scenarios {

class PageDriver final : public GameDriver {
  public:
    // `page`: the test page's file:// address.
    PageDriver(web_tests::Browser& browser, std::string page);

    // Every box from now on goes to `handler`, and is closed as the handler answers.
    void answer_boxes_with(BoxHandler& handler);

    // Opens the page, its first draw reading the uptime set so far, and waits until the game
    // window is up as a player first sees it. False when it did not come up (see troubles()).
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
    // Plays one input, waits until the page has done with it, then answers the boxes it opened.
    template <typename Input> void play(Input input);
    // Waits until the game waits for the player again: in its loop, in a box, or ended.
    std::string settle();
    void answer_boxes();
    void click_element(const std::string& selector);
    void abandon(const std::string& why);

    web_tests::Browser& browser_;
    std::string page_;
    std::uint32_t uptime_ = 0;
    BoxHandler* handler_ = nullptr;
    std::vector<std::string> troubles_;
    bool abandoned_ = false;
};

// Plays the game of `scenario` on a fresh load of the test page at `page`; returns what it
// recorded and the driver's troubles.
[[nodiscard]] Play play_in_browser(const Scenario& scenario, web_tests::Browser& browser,
                                   const std::string& page);

} // namespace dravelo::scenarios
