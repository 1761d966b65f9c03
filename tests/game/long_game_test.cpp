#include "tests/sim/game_fixture.h"
#include "tests/support/allocation_failure.h"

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

// The guess check obtains blocks one after the other; whichever of them cannot be had ends the
// game at once with the fatal error, and no message of the game follows it.
TEST(ExhaustedMemory, InsideAGuessEndsTheGameWithTheFatalError) {
    // How many blocks one wrong guess asks for, counted on a run that succeeds.
    int blocks_per_guess = 0;
    {
        SimulatedPlatform sim;
        sim.uptime = 42;
        sim.script.push_back([&sim, &blocks_per_guess] {
            sim.type("50");
            const AllocationFailure count_only;
            sim.click(system_window_of(gw::按钮1));
            blocks_per_guess = AllocationFailure::requests();
            sim.press(Key::escape);
        });
        ASSERT_EQ(sim.run(game_main), 0);
    }
    ASSERT_GT(blocks_per_guess, 3);

    for (int failing = 1; failing <= blocks_per_guess; ++failing) {
        SimulatedPlatform sim;
        sim.uptime = 42;
        sim.script.push_back([&sim, failing] {
            sim.type("50");
            const AllocationFailure failure(failing);
            sim.click(system_window_of(gw::按钮1));
            ADD_FAILURE() << "the guess went on after block " << failing << " failed";
        });
        EXPECT_EQ(sim.run(game_main), -1) << "block " << failing;
        ASSERT_FALSE(sim.boxes.empty());
        const auto& error = sim.boxes.back();
        EXPECT_EQ(error.caption, gbk("错误"));
        EXPECT_EQ(error.style, 0x10u);
        const std::string text = utf8(error.text);
        EXPECT_EQ(text.rfind("运行时出错!\r\n\r\n错误信息：分配 ", 0), 0u) << text;
        EXPECT_NE(text.find(" 字节内存失败!\r\n\r\n0, 0\r\n"), std::string::npos) << text;
        // Only a message box shown before the failure may precede the error box.
        for (std::size_t i = 0; i + 1 < sim.boxes.size(); ++i) {
            EXPECT_EQ(sim.boxes[i].caption, gbk("信息："));
        }
        EXPECT_EQ(sim.window(system_window_of(gw::猜数)).text, "50") << "the box was not cleared";
    }
    EXPECT_EQ(live_block_count(), 0u);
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
    EXPECT_EQ(sim.run(game_main), -1);
    ASSERT_EQ(sim.boxes.size(), 2u);
    // "大了,不是：" is 11 bytes in GBK, "50" two more, and the NUL.
    EXPECT_EQ(sim.boxes[1].text,
              gbk("运行时出错!\r\n\r\n错误信息：分配 14 字节内存失败!\r\n\r\n0, 0\r\n"));
}

} // namespace
} // namespace dravelo::testing
