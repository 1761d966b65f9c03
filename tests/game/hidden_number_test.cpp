/*
 * These tests hold the hidden number to the uptime modulo 100 across the full 32-bit counter. Each
 * case is checked three ways: by drawn_width, by the width of 按钮2 after start-up, and by
 * read_hidden_number. The in-play tests show that each correct guess draws again from the uptime
 * at that moment.
 */
#include "game/hidden_number.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>

namespace dravelo::testing {
namespace {

// Over the whole 49.7-day cycle of the counter, not stuck at 0 in its second half.
TEST(HiddenNumber, DrawnFromTheUptimeOverItsWholeCycle) {
    const struct {
        std::uint32_t uptime;
        std::int32_t hidden;
    } cases[] = {
        {0, 0},
        {99, 99},
        {100, 0},
        {1234, 34}, // after the counter has wrapped
        {123456, 56},
        {2147483647, 47},       // 2^31 - 1
        {2147483648U, 48},      // 2^31
        {2147483648U + 52, 0},  // 2^31 + 52 = ...700
        {2147483648U + 51, 99}, // 2^31 + 51 = ...699
        {4294967295U, 95},      // 2^32 - 1
    };
    // Each case starts a new game so that the draw at start-up reads this case's uptime.
    for (const auto& c : cases) {
        EXPECT_EQ(drawn_width(c.uptime), c.hidden) << "uptime " << c.uptime;

        SimulatedPlatform sim;
        sim.uptime = c.uptime;
        sim.script.push_back([&sim, &c] {
            EXPECT_EQ(sim.window(system_window_of(game_window::按钮2)).rect.width, c.hidden)
                << "uptime " << c.uptime;
            EXPECT_EQ(read_hidden_number(), c.hidden);
            sim.press(Key::escape);
        });
        EXPECT_EQ(run_on(sim, game_main), 0);
    }
}

using HiddenNumberInPlay = GameOnSimulator;

// At 3000000000 the hidden number is 0. Winning with "0" redraws at 3000002537, which gives 37.
// The empty guess then reads as 0, which is below 37, so it becomes the third box, after the two
// from the win.
TEST_F(HiddenNumberInPlay, SecondHalfOfTheCycleHidesARealNumber) {
    sim.uptime = 3000000000U; // 34.7 days: ...000, hides 0
    then([this] {
        EXPECT_EQ(bar_width(), 0);
        sim.uptime = 3000000000U + 2537;
        guess("0");
        EXPECT_EQ(bar_width(), 37) << "an empty guess would win every time";
        guess("");
        ASSERT_EQ(sim.boxes.size(), 3u);
        EXPECT_EQ(sim.boxes[2].text, gbk("小了,不是："));
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

// 81 is guessed right, then redrawn at 2618, which gives 18.
TEST_F(HiddenNumberInPlay, ACorrectGuessDrawsAgainFromTheUptimeThen) {
    sim.uptime = 81;
    then([this] {
        EXPECT_EQ(bar_width(), 81);
        sim.uptime = 81 + 2537;
        guess("81");
        EXPECT_EQ(bar_width(), 18);
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

} // namespace
} // namespace dravelo::testing
