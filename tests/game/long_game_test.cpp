#include "tests/support/allocation_failure.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>
#include <string>

namespace dravelo::testing {
namespace {

namespace gw = game_window;

using LongGame = GameOnSimulator;

// Thousands of guesses and cheats, right and wrong: every block obtained is released.
TEST_F(LongGame, LeavesNoBlockBehind) {
    sim.uptime = 12345;
    then([this] {
        for (int round = 0; round < 3000; ++round) {
            sim.uptime += 7;
            const std::int32_t hidden = bar_width();
            const std::string guesses[] = {std::to_string(hidden + 1 + round % 5),
                                           std::to_string(hidden - 1 - round % 3),
                                           "",
                                           "abc",
                                           "１２",
                                           std::to_string(hidden)};
            guess(guesses[round % 6]);
            if (round % 4 == 0) {
                sim.click(control(gw::作弊));
            }
            ASSERT_EQ(live_block_count(), 0u) << "round " << round;
        }
        EXPECT_GT(sim.boxes.size(), 3000u);
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

// The size in the message is the size asked for: the joined message of a wrong guess.
TEST(ExhaustedMemory, MessageNamesTheRequestedSize) {
    SimulatedPlatform sim;
    sim.uptime = 42;
    int blocks_before_join = 0;
    sim.script.push_back([&sim, &blocks_before_join] {
        sim.type("50");
        {
            const AllocationFailure count_only;
            sim.box_answers.push_back({BoxResult::ok, [&blocks_before_join] {
                                           blocks_before_join = AllocationFailure::requests();
                                       }});
            sim.click(system_window_of(gw::按钮1));
        }
        sim.click(system_window_of(gw::猜数));
        sim.type("50");
        const AllocationFailure failure(blocks_before_join); // the join is the last before the box
        sim.click(system_window_of(gw::按钮1));
    });
    EXPECT_EQ(run_on(sim, game_main), -1);
    ASSERT_EQ(sim.boxes.size(), 2u);
    // "大了,不是：" is 11 bytes in GBK, "50" two more, and the NUL.
    EXPECT_EQ(sim.boxes[1].text,
              gbk("运行时出错!\r\n\r\n错误信息：分配 14 字节内存失败!\r\n\r\n0, 0\r\n"));
}

} // namespace
} // namespace dravelo::testing
