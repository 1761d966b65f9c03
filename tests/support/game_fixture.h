// The game on the simulated platform: a test queues what the player does and plays it.
#pragma once

#include "game/game.h"
#include "game/game_window.h"
#include "tests/support/gbk.h"
#include "tests/support/simulator.h"
#include "values/blocks.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace dravelo::testing {

class GameOnSimulator : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_EQ(live_block_count(), 0u); }
    void TearDown() override { EXPECT_EQ(live_block_count(), 0u) << "a block leaked"; }

    // Runs the game through the queued steps; returns the exit code.
    int play() { return run_on(sim, game_main); }
    void then(std::function<void()> step) { sim.script.push_back(std::move(step)); }
    void then_quit() {
        then([this] { sim.press(Key::escape); });
    }

    static SystemWindow control(ControlId id) { return system_window_of(id); }
    [[nodiscard]] const std::string& content(ControlId id) const {
        return sim.window(control(id)).text;
    }
    [[nodiscard]] std::int32_t bar_width() const {
        return sim.window(control(game_window::按钮2)).rect.width;
    }
    bool shown(ControlId id) { return sim.is_visible(control(id)); }

    // Types `utf8` into the guess box and clicks the guess button.
    void guess(const std::string& utf8) {
        sim.click(control(game_window::猜数));
        sim.type(gbk(utf8));
        sim.click(control(game_window::按钮1));
    }

    SimulatedPlatform sim;
};

} // namespace dravelo::testing
