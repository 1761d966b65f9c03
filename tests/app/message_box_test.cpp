// The game's message box as the window system is asked to show it, and its result.
#include "app/message_box.h"
#include "tests/support/gbk.h"
#include "tests/support/simulator.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace dravelo::testing {
namespace {

// What the program does: an entry routine takes no arguments, so it finds its work here.
std::function<void()> program;

class MessageBox : public ::testing::Test {
  protected:
    // Runs `work` as the whole program, with no window.
    void run(std::function<void()> work) {
        program = std::move(work);
        EXPECT_EQ(run_on(sim,
                         [] {
                             init_runtime({}, {});
                             program();
                             return 0;
                         }),
                  0);
    }

    SimulatedPlatform sim;
};

TEST_F(MessageBox, GameCallShowsTheTextUnderTheDefaultCaptionTaskModal) {
    const std::string text = gbk("大了,不是：50");
    run([&] { EXPECT_EQ(message_box(text.c_str(), 0), 0); });
    ASSERT_EQ(sim.boxes.size(), 1u);
    EXPECT_EQ(sim.boxes[0].text, text);
    EXPECT_EQ(sim.boxes[0].caption, "\xD0\xC5\xCF\xA2\xA3\xBA"); // 信息： in GBK
    EXPECT_EQ(sim.boxes[0].style, 0x2000u);
    EXPECT_EQ(sim.boxes[0].owner, SystemWindow::none);
}

TEST_F(MessageBox, TitleOwnerAndAbsentMessage) {
    run([] {
        message_box(nullptr, 0, "Title", std::uintptr_t{0x1234});
        message_box("x", 0, "");
    });
    ASSERT_EQ(sim.boxes.size(), 2u);
    EXPECT_EQ(sim.boxes[0].text, "");
    EXPECT_EQ(sim.boxes[0].caption, "Title");
    EXPECT_EQ(sim.boxes[0].owner, static_cast<SystemWindow>(0x1234));
    EXPECT_EQ(sim.boxes[1].caption, "") << "an empty title is a title, not an omitted one";
}

TEST_F(MessageBox, StyleIsTaskModalUnlessSystemModalWasAsked) {
    const struct {
        std::int32_t button_code;
        std::uint32_t style;
    } cases[] = {
        {0, 0x2000},
        {1, 0x2001},
        {0x1000, 0x1000},
        {0x1001, 0x1001},
        {0x10, 0x2010},
        {0x24, 0x2024},
        // Already task-modal stays so; adding the bit again would turn it into a help button.
        {0x2000, 0x2000},
        {0x2001, 0x2001},
    };
    run([&] {
        for (const auto& c : cases) {
            message_box("x", c.button_code);
        }
    });
    ASSERT_EQ(sim.boxes.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(sim.boxes[i].style, cases[i].style)
            << "button code 0x" << std::hex << cases[i].button_code;
    }
}

TEST_F(MessageBox, ResultMapsToTheButtonIndex) {
    const struct {
        std::int32_t platform_result;
        int index;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3},  {5, 4}, {6, 5},
                 {7, 6}, {0, 0}, {8, 0}, {-1, 0}, {11, 0}};
    for (const auto& c : cases) {
        sim.box_answers.push_back({static_cast<BoxResult>(c.platform_result), {}});
    }
    run([&] {
        for (const auto& c : cases) {
            EXPECT_EQ(message_box("x", 0), c.index) << "platform result " << c.platform_result;
        }
    });
}

} // namespace
} // namespace dravelo::testing
