// The scenarios on the simulated platform.
#pragma once

#include "tests/scenarios/driver.h"
#include "tests/scenarios/player.h"
#include "tests/scenarios/scenario.h"
#include "tests/support/simulator.h"

namespace dravelo::scenarios {

class SimulatedDriver final : public GameDriver {
  public:
    explicit SimulatedDriver(testing::SimulatedPlatform& sim) : sim_(sim) {}

    // Every box from now on goes to `handler`. The simulated box has no buttons to press: it
    // returns OK, as a box with a single OK button does however it is closed.
    void answer_boxes_with(BoxHandler& handler);

    void set_uptime(std::uint32_t milliseconds) override;
    void type_text(std::string_view control, std::string_view text) override;
    void click(std::string_view control) override;
    void press(const KeyChord& chord) override;
    void close_window() override;
    bool running() override;
    Observation observe() override;

  private:
    testing::SimulatedPlatform& sim_;
};

// Plays the game of `scenario` on a fresh simulated platform; returns what it recorded, and a
// trouble when a block of memory is left once the game is over.
[[nodiscard]] Play play_on_simulator(const Scenario& scenario);

} // namespace dravelo::scenarios
