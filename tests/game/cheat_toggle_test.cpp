/*
 * These tests cover the cheat button. Each one runs the game on the simulator, where the hidden
 * number is the uptime modulo 100. Each press on 作弊 first writes the current hidden number into
 * 编辑框1 and then shows or hides that box. The box is never just toggled with stale text. The box's
 * text changes only on a press.
 */
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

namespace dravelo::testing {
namespace {

namespace gw = game_window;

using CheatToggle = GameOnSimulator;

// At uptime 37, the first press writes "37" and shows the box. The second press writes "37" again
// and hides it.
TEST_F(CheatToggle, EachPressWritesTheNumberThenFlipsTheBox) {
    sim.uptime = 37;
    then([this] {
        const SystemWindow cheat = control(gw::作弊);
        sim.click(cheat);
        EXPECT_TRUE(shown(gw::编辑框1));
        EXPECT_EQ(content(gw::编辑框1), "37");

        sim.click(cheat);
        EXPECT_FALSE(shown(gw::编辑框1));
        EXPECT_EQ(content(gw::编辑框1), "37");
        // Written again on the hiding press too.
        EXPECT_LT(sim.call_index("set_text", control(gw::编辑框1)), sim.calls.size());
        EXPECT_TRUE(sim.boxes.empty()) << "cheating shows no message";
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

// Winning with "37" at uptime 81 draws 81, as the bar width shows. The open box still reads "37"
// until 作弊 is pressed again. That press writes "81" while hiding the box, and the next press keeps
// "81" while showing it.
TEST_F(CheatToggle, ShownBoxKeepsTheOldNumberUntilTheNextPress) {
    sim.uptime = 37;
    then([this] {
        const SystemWindow cheat = control(gw::作弊);
        sim.click(cheat);
        sim.uptime = 81;
        guess("37");
        EXPECT_EQ(bar_width(), 81);
        EXPECT_EQ(content(gw::编辑框1), "37");
        EXPECT_TRUE(shown(gw::编辑框1));

        sim.click(cheat);
        EXPECT_EQ(content(gw::编辑框1), "81");
        EXPECT_FALSE(shown(gw::编辑框1));
        sim.click(cheat);
        EXPECT_EQ(content(gw::编辑框1), "81");
        EXPECT_TRUE(shown(gw::编辑框1));
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

TEST_F(CheatToggle, WhatThePlayerTypedIsOverwritten) {
    // An uptime of 100 hides 0, so the box reads "0" rather than a number the typing could be
    // mistaken for.
    sim.uptime = 100; // hidden number 0
    then([this] {
        sim.click(control(gw::作弊));
        EXPECT_EQ(content(gw::编辑框1), "0");
        sim.click(control(gw::编辑框1));
        sim.type("99");
        // The typed "99" lands after the "0" already in the box.
        EXPECT_EQ(content(gw::编辑框1), "099");
        sim.click(control(gw::作弊));
        EXPECT_EQ(content(gw::编辑框1), "0");
        sim.press(Key::space); // the focus is on 作弊: the space bar presses it
        EXPECT_TRUE(shown(gw::编辑框1));
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

} // namespace
} // namespace dravelo::testing
