/*
 * These tests cover the guess check. Text typed into 猜数 is sent as GBK, and a click on 按钮1
 * compares its value with the hidden number. A guess within a small tolerance counts as right. The
 * game then shows two boxes, clears 猜数 and draws a new number from the uptime. A wrong guess shows
 * one box that repeats the text exactly as typed, then clears 猜数 and keeps the number. Box answers
 * queued on the simulator run while their box is open, so they can inspect the window mid-check.
 */
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dravelo::testing {
namespace {

namespace gw = game_window;

using GuessCheck = GameOnSimulator;

// Each case gives a hidden number, a guess, and the texts every box shows, in order.
struct GuessCase {
    std::uint32_t hidden;           // the uptime, below 100: the hidden number itself
    const char* guess;              // UTF-8, typed as is
    std::vector<std::string> boxes; // UTF-8
};

// The cases show how text that is not a plain number is read. Empty text and "abc" read as 0, so
// they are right only when 0 is hidden. Leading spaces are skipped, "1e1" reads as 10, and "1e400"
// still judges above 99.
TEST_F(GuessCheck, JudgesTheGuessWithinTheToleranceAndRepeatsItAsTyped) {
    const std::string correct42 = "正确，就是：42";
    const std::string again = "按确定重新获取藏数";
    const GuessCase cases[] = {
        {42, "50", {"大了,不是：50"}},
        {42, "7", {"小了,不是：7"}},
        {42, "42", {correct42, again}},
        {42, "042", {correct42, again}},
        {42, "42.00000001", {correct42, again}},
        {42, "41.99999999", {correct42, again}},
        {42, "42.0000002", {"大了,不是：42.0000002"}},
        {42, "41.9999998", {"小了,不是：41.9999998"}},
        // The nearest doubles lie just beyond the tolerance.
        {42, "42.0000001", {"大了,不是：42.0000001"}},
        {42, "41.9999999", {"小了,不是：41.9999999"}},
        {0, "", {"正确，就是：0", again}},
        {5, "", {"小了,不是："}},
        {5, "abc", {"小了,不是：abc"}},
        {5, "  9", {"大了,不是：  9"}},
        {5, "１２", {"大了,不是：１２"}},
        {5, "1e1", {"大了,不是：1e1"}},
        {5, "-0", {"小了,不是：-0"}},
        {99, "1e400", {"大了,不是：1e400"}},
    };
    // Each case runs on its own SimulatedPlatform, so its boxes and live blocks start empty rather
    // than piling up across cases.
    for (const GuessCase& c : cases) {
        SimulatedPlatform run;
        run.uptime = c.hidden;
        // The script clicks the guess box, types the guess, clicks 按钮1 and then quits with Escape.
        // Every box opens and closes inside the click.
        run.script.push_back([&run, &c] {
            run.click(system_window_of(gw::猜数));
            run.type(gbk(c.guess));
            run.click(system_window_of(gw::按钮1));
            run.press(Key::escape);
        });
        EXPECT_EQ(run_on(run, game_main), 0);
        std::vector<std::string> shown;
        for (const auto& box : run.boxes) {
            shown.push_back(utf8(box.text));
            EXPECT_EQ(box.caption, gbk("信息："));
            EXPECT_EQ(box.style, 0x2000u);
            EXPECT_FALSE(box.windows_enabled) << "the game window must take no input";
        }
        EXPECT_EQ(shown, c.boxes) << "hidden " << c.hidden << ", guess '" << c.guess << "'";
        // Every block obtained during the check, including the joined message, must be released by
        // the end.
        EXPECT_EQ(live_block_count(), 0u) << "guess '" << c.guess << "'";
    }
}

// The box answer runs while the message is open and still finds "50" in 猜数. Only after the box
// closes is it cleared, and the bar width stays at the same 42.
TEST_F(GuessCheck, WrongGuessClearsTheBoxOnlyAfterItsMessageAndKeepsTheNumber) {
    sim.uptime = 42;
    sim.box_answers.push_back({BoxResult::ok, [this] { EXPECT_EQ(content(gw::猜数), "50"); }});
    then([this] {
        guess("50");
        EXPECT_EQ(content(gw::猜数), "");
        EXPECT_EQ(bar_width(), 42);
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

// A right guess opens two boxes in turn. The first answer sees one box and the guess still in
// place. The second answer moves the uptime to 1007, so the new draw gives 1007 % 100 = 7.
TEST_F(GuessCheck, CorrectGuessClearsAfterTheSecondBoxThenDrawsANewNumber) {
    sim.uptime = 42;
    sim.box_answers.push_back({BoxResult::ok, [this] {
                                   EXPECT_EQ(sim.boxes.size(), 1u) << "boxes never overlap";
                                   EXPECT_EQ(content(gw::猜数), "42");
                               }});
    sim.box_answers.push_back({BoxResult::ok, [this] {
                                   EXPECT_EQ(content(gw::猜数), "42");
                                   EXPECT_EQ(bar_width(), 42);
                                   sim.uptime = 1007;
                               }});
    then([this] {
        guess("42");
        EXPECT_EQ(sim.boxes.size(), 2u);
        EXPECT_EQ(content(gw::猜数), "");
        EXPECT_EQ(bar_width(), 7);
        // The box is cleared before the new number is drawn.
        std::size_t cleared = 0;
        std::size_t drawn = 0;
        // Each variable ends at the index of the last matching call. The clear must come before
        // the last resize of the bar.
        for (std::size_t i = 0; i < sim.calls.size(); ++i) {
            const auto& call = sim.calls[i];
            cleared = call.name == "set_text" && call.window == control(gw::猜数) ? i : cleared;
            drawn = call.name == "set_outer_rect" && call.window == control(gw::按钮2) ? i : drawn;
        }
        EXPECT_LT(cleared, drawn);
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

// While the box is open, the answer clicks the guess and cheat buttons and types. None of this
// takes effect: no second box opens, the cheat box stays hidden and 猜数 ends empty.
TEST_F(GuessCheck, ClicksWhileABoxIsOpenDoNothing) {
    sim.uptime = 42;
    sim.box_answers.push_back({BoxResult::ok, [this] {
                                   sim.click(control(gw::按钮1));
                                   sim.click(control(gw::作弊));
                                   sim.type("1");
                               }});
    then([this] {
        guess("50");
        EXPECT_EQ(sim.boxes.size(), 1u);
        EXPECT_FALSE(shown(gw::编辑框1));
        EXPECT_EQ(content(gw::猜数), "");
        // Whatever closed the box, the check goes on the same way.
        sim.box_answers.push_back({BoxResult::cancel, {}});
        guess("7");
        EXPECT_EQ(sim.boxes.size(), 2u);
        EXPECT_EQ(content(gw::猜数), "");
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

} // namespace
} // namespace dravelo::testing
