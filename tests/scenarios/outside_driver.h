// What the runners that play the game from outside share (the Windows program as a process of its
// own, the page in a browser): a game started for each scenario, each step played and the boxes it
// opened answered, and a note of what went wrong on the runner's side.
#pragma once

#include "tests/scenarios/driver.h"
#include "tests/scenarios/player.h"
#include "tests/scenarios/scenario.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace dravelo::scenarios {

class OutsideDriver : public GameDriver {
  public:
    // Every box from now on goes to `handler`, and is closed as the handler answers.
    void answer_boxes_with(BoxHandler& handler) { handler_ = &handler; }

    // Starts the game, its first draw reading the uptime set so far. False when it did not come
    // up (see troubles()).
    virtual bool start() = 0;
    // After the last step: the exit code once the game has ended by itself, or nothing when it
    // still runs (it is closed then) or had to be abandoned.
    [[nodiscard]] virtual std::optional<int> finish() = 0;
    // What went wrong on the runner's side, beyond what the transcript shows.
    [[nodiscard]] const std::vector<std::string>& troubles() const noexcept { return troubles_; }

  protected:
    // Plays one input, then answers the boxes it opened. A game that stops answering is ended.
    template <typename Input> void play(Input input) {
        if (!running()) {
            return;
        }
        try {
            input();
            answer_boxes();
        } catch (const std::exception& error) {
            abandon(error.what());
        }
    }
    // The boxes open now that the handler has not seen yet, one after another.
    virtual void answer_boxes() = 0;

    // Notes why the game cannot go on, once, and ends it (`end_game`).
    void abandon(const std::string& why) {
        if (abandoned_) {
            return;
        }
        abandoned_ = true;
        troubles_.push_back(why);
        end_game();
    }
    virtual void end_game() {}
    [[nodiscard]] bool abandoned() const noexcept { return abandoned_; }
    void note_trouble(std::string what) { troubles_.push_back(std::move(what)); }

    BoxHandler* handler_ = nullptr;

  private:
    std::vector<std::string> troubles_;
    bool abandoned_ = false;
};

// Plays the game of `scenario` through `driver`, fresh: returns what it recorded.
[[nodiscard]] inline Play play_from_outside(const Scenario& scenario, OutsideDriver& driver) {
    Player player(scenario, driver);
    driver.answer_boxes_with(player);
    player.prepare();
    if (driver.start()) {
        player.started();
        while (player.play_next()) {
        }
    }
    player.ended(driver.finish());
    return {player.transcript(), driver.troubles()};
}

} // namespace dravelo::scenarios
