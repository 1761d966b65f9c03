#include "game/hidden_number.h"
#include "tests/sim/game_fixture.h"

#include <gtest/gtest.h>

namespace dravelo::testing {
namespace {

TEST(HiddenNumber, DrawnFromTheUptimeReadAsSigned) {
    const struct {
        std::uint32_t uptime;
        std::int64_t drawn; // before the width write clamps it
        std::int32_t hidden;
    } cases[] = {
        {0, 0, 0},
        {99, 99, 99},
        {100, 0, 0},
        {1234, 34, 34},
        {123456, 56, 56},
        {2147483647, 47, 47},  // 2^31 - 1
        {2147483648U, -48, 0}, // 2^31: negative, clamped to 0, not 48
        {2147483648U + 52, -96, 0},
        {4294967295U, -1, 0}, // 2^32 - 1
    };
    for (const auto& c : cases) {
        EXPECT_EQ(drawn_width(c.uptime), c.drawn) << "uptime " << c.uptime;

        SimulatedPlatform sim;
        sim.uptime = c.uptime;
        sim.script.push_back([&sim, &c] {
            EXPECT_EQ(sim.window(system_window_of(game_window::按钮2)).rect.width, c.hidden)
                << "uptime " << c.uptime;
            EXPECT_EQ(read_hidden_number(), c.hidden);
            sim.press(Key::escape);
        });
        EXPECT_EQ(sim.run(game_main), 0);
    }
}

using HiddenNumberInPlay = GameOnSimulator;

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
