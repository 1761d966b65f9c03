#include "app/properties.h"
#include "tests/support/game_fixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dravelo::testing {
namespace {

namespace gw = game_window;

// One input to report_fatal_error and the box text it must produce, written as UTF-8 and converted
// with gbk() before comparing.
struct FatalCase {
    const char* message;
    std::int32_t code;
    WindowId window;
    ControlId control;
    const char* text; // UTF-8
};

// The lambda given to run_on captures nothing, so it reaches the case through this global and
// through the static `held` below.
const FatalCase* current = nullptr;

TEST(FatalError, ComposesTheTextFromItsParts) {
    // What each part adds: a code line only for a nonzero code (5 and -3 give one, 0 none), a
    // message line only for a nonempty message, and both ids always on one line. Two tag lines
    // follow only when the window id has 2 in bits 24 to 27; an unknown window or control replaces
    // its tag line with a not-found line. 0xF2000001 read as signed 32 bits is -234881023.
    const FatalCase cases[] = {
        {"", 0, 0, 0, "运行时出错!\r\n\r\n0, 0\r\n"},
        {"m", 5, 0, 0, "运行时出错!\r\n\r\n错误代码：5\r\n\r\n错误信息：m\r\n\r\n0, 0\r\n"},
        {"", -3, gw::kId, 0,
         "运行时出错!\r\n\r\n错误代码：-3\r\n\r\n1375797249, 0\r\n\"\"\r\n\"\"\r\n"},
        {"", 0, gw::kId, gw::按钮1, "运行时出错!\r\n\r\n1375797249, 369164292\r\n\"\"\r\n\"\"\r\n"},
        // Not a window id (bits 24 to 27 are not 2): no lines about windows.
        {"", 0, 0x16010004, 0, "运行时出错!\r\n\r\n369164292, 0\r\n"},
        // A window id of no window of the program, printed signed.
        {"", 0, 0xF2000001, 7, "运行时出错!\r\n\r\n-234881023, 7\r\n未找到所指定的窗口\r\n"},
        {"", 0, gw::kId, 0x16019999,
         "运行时出错!\r\n\r\n1375797249, 369203609\r\n\"\"\r\n未找到所指定的窗口组件\r\n"},
    };
    for (const FatalCase& c : cases) {
        SimulatedPlatform sim;
        current = &c;
        // Keeps the GBK bytes of the message alive for the whole run, since the core is given only
        // their pointer.
        static std::string held;
        held = gbk(c.message);
        // The lambda ends at the report, so the exit code run_on gives back is the fatal error's.
        const int code = run_on(sim, []() -> int {
            init_runtime(gw::definitions(), game_handlers());
            report_fatal_error(held.c_str(), current->code, current->window, current->control);
        });
        EXPECT_EQ(code, -1);
        ASSERT_EQ(sim.boxes.size(), 1u);
        // On a mismatch, prints the box text as UTF-8 so it can be read.
        EXPECT_EQ(sim.boxes[0].text, gbk(c.text)) << utf8(sim.boxes[0].text);
        EXPECT_EQ(sim.boxes[0].caption, gbk("错误"));
        // Every case expects the same caption and style, whatever its parts.
        EXPECT_EQ(sim.boxes[0].style, 0x10u);
    }
}

TEST(FatalError, QuotesTheTagTextsOfWindowAndControl) {
    SimulatedPlatform sim;
    const int code = run_on(sim, []() -> int {
        init_runtime(gw::definitions(), game_handlers());
        static const std::string window_tag = gbk("窗口");
        static const std::string control_tag = gbk("按钮");
        // Tags written before the report replace the empty quoted lines with the quoted tags,
        // window first, then control.
        write_text_property(gw::kId, 0, property::kTag, window_tag.c_str());
        write_text_property(gw::kId, gw::按钮1, property::kTag, control_tag.c_str());
        report_fatal_error("", 0, gw::kId, gw::按钮1);
    });
    EXPECT_EQ(code, -1);
    ASSERT_EQ(sim.boxes.size(), 1u);
    EXPECT_EQ(sim.boxes[0].text,
              gbk("运行时出错!\r\n\r\n1375797249, 369164292\r\n\"窗口\"\r\n\"按钮\"\r\n"));
}

// Outlives each run and each test, so every test that uses it clears it first.
std::vector<int> exit_routine_runs;

// The game, with an exit routine that counts its runs.
int game_with_counted_exit() {
    init_runtime(gw::definitions(), game_handlers());
    register_exit_routine([] { exit_routine_runs.push_back(1); });
    open_window(gw::kId);
    run_message_loop();
    return 0;
}

TEST(Shutdown, ExitRoutinesRunOnceInOrderAfterTheLoop) {
    exit_routine_runs.clear();
    SimulatedPlatform sim;
    // The scripted Escape is what ends the loop here, so the run reaches the exit routines.
    sim.script.push_back([&sim] { sim.press(Key::escape); });
    const int code = run_on(sim, [] {
        init_runtime(gw::definitions(), game_handlers());
        register_exit_routine([] { exit_routine_runs.push_back(1); });
        register_exit_routine([] { exit_routine_runs.push_back(2); });
        open_window(gw::kId);
        EXPECT_TRUE(exit_routine_runs.empty());
        run_message_loop();
        // Still empty after the loop returns: the routines run only after the entry routine
        // returns, and then in registration order, 1 then 2.
        EXPECT_TRUE(exit_routine_runs.empty()) << "they run after the entry routine returns";
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(exit_routine_runs, (std::vector<int>{1, 2}));
}

TEST(Shutdown, AFatalErrorSkipsTheExitRoutinesAndHoldsEvents) {
    exit_routine_runs.clear();
    SimulatedPlatform sim;
    // The hidden number is the uptime modulo 100, so 42 fixes it at 42.
    sim.uptime = 42;
    // While the error box is open the player clicks the guess button: nothing may run.
    sim.box_answers.push_back({BoxResult::ok, [&sim] {
                                   sim.click(system_window_of(gw::按钮1));
                                   sim.click(system_window_of(gw::作弊));
                               }});
    // Reported from the loop, once the window is open and its controls exist.
    sim.script.push_back([] { report_fatal_error("x", 0, 0, 0); });
    const int code = run_on(sim, game_with_counted_exit);
    EXPECT_EQ(code, -1);
    EXPECT_TRUE(exit_routine_runs.empty());
    ASSERT_EQ(sim.boxes.size(), 1u) << "no guess box may follow the error box";
    EXPECT_TRUE(sim.boxes[0].windows_enabled) << "the error box is not task-modal";
    EXPECT_FALSE(sim.is_visible(system_window_of(gw::编辑框1)));
}

// The error box is not task-modal: the player can activate the game window under it and press
// Esc, Alt+F4 or its close box. None of them may close the window, and no quit may end the box
// before the player has read and closed it.
TEST(FatalError, BoxOutlastsEveryWayOfClosingTheWindow) {
    const struct {
        const char* name;
        void (*attempt)(SimulatedPlatform&);
    } attempts[] = {
        {"Esc", [](SimulatedPlatform& sim) { sim.press(Key::escape); }},
        {"Alt+F4", [](SimulatedPlatform& sim) { sim.press(Key::f4, {.alt = true}); }},
        {"close box", [](SimulatedPlatform& sim) { sim.close_box(); }},
    };
    // Each attempt gets a fresh simulator and a cleared record, so one attempt cannot hide
    // another's effects.
    for (const auto& attempt : attempts) {
        exit_routine_runs.clear();
        SimulatedPlatform sim;
        sim.uptime = 42;
        bool read_to_the_end = false;
        sim.box_answers.push_back({BoxResult::ok, [&] {
                                       // A box that is not task-modal lets the title-bar click
                                       // activate the game window beneath it.
                                       sim.click_title_bar(game_window_handle());
                                       attempt.attempt(sim);
                                       sim.click(system_window_of(gw::按钮1));
                                       read_to_the_end = true;
                                   }});
        sim.script.push_back([] { report_fatal_error("x", 0, 0, 0); });
        const int code = run_on(sim, game_with_counted_exit);
        EXPECT_EQ(code, -1) << attempt.name;
        ASSERT_EQ(sim.boxes.size(), 1u) << attempt.name << ": no handler may run under the box";
        EXPECT_FALSE(sim.boxes[0].ended_by_quit) << attempt.name;
        EXPECT_TRUE(read_to_the_end) << attempt.name << ": the box vanished unread";
        // An index equal to the size of calls means no such call was recorded: the window was
        // neither destroyed nor told to quit.
        EXPECT_EQ(sim.call_index("destroy"), sim.calls.size()) << attempt.name;
        EXPECT_EQ(sim.call_index("post_quit"), sim.calls.size()) << attempt.name;
        EXPECT_TRUE(exit_routine_runs.empty()) << attempt.name;
    }
}

} // namespace
} // namespace dravelo::testing
