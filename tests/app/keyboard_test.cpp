/*
 * Checks the game window's keyboard handling on the simulated platform: Tab and Shift+Tab focus
 * cycling, which modifiers stop Tab and Escape, how Escape, Alt+F4 and the close box end the game,
 * what Enter and Space do, and where the focus lands after a message box or a new activation. Most
 * tests queue steps with the fixture's `then`, which run once the game window is up, and compare
 * `play`'s result with the exit code expected. Others drive their own SimulatedPlatform through
 * `game_main` or through a small window definition of their own. The helper focus_walk records,
 * press after press, which game control holds the focus.
 */
#include "app/properties.h"
#include "app/runtime_state.h"
#include "tests/support/game_fixture.h"

#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace dravelo::testing {
namespace {

namespace gw = game_window;

using Keyboard = GameOnSimulator;

// Where the focus goes, press after press, from 猜数.
std::vector<ControlId> focus_walk(SimulatedPlatform& sim, Modifiers modifiers, int presses) {
    std::vector<ControlId> walk;
    // Each walk starts from 猜数, whatever the previous walk left focused, so the expected sequences
    // don't depend on each other.
    sim.set_focus(system_window_of(gw::猜数));
    for (int i = 0; i < presses; ++i) {
        sim.press(Key::tab, modifiers);
        // A press that leaves the focus on none of these controls adds nothing, so the result can
        // be shorter than `presses`.
        for (const ControlId id :
             {gw::猜数, gw::按钮1, gw::按钮2, gw::作弊, gw::编辑框1, gw::标签1, gw::标签2}) {
            if (sim.focus() == system_window_of(id)) {
                walk.push_back(id);
            }
        }
    }
    return walk;
}

TEST_F(Keyboard, TabCyclesOverTheShownControlsInFocusOrder) {
    // The three fields are Ctrl, Shift and Alt in that order, as the Ctrl/Alt and Alt+F4 tests
    // below also use them.
    const Modifiers shift{false, true, false};
    then([this, shift] {
        // Five presses wrap once: after 作弊 the focus returns to 猜数 and goes on to 按钮1; the hidden
        // 编辑框1 and the two labels are never reached.
        EXPECT_EQ(focus_walk(sim, {}, 5),
                  (std::vector<ControlId>{gw::按钮1, gw::按钮2, gw::作弊, gw::猜数, gw::按钮1}));
        // Shift walks the same cycle backwards from 猜数.
        EXPECT_EQ(focus_walk(sim, shift, 4),
                  (std::vector<ControlId>{gw::作弊, gw::按钮2, gw::按钮1, gw::猜数}));

        // Once shown, 编辑框1 joins the cycle between 作弊 and 猜数, in both directions.
        write_int_property(gw::kId, gw::编辑框1, property::kVisible, 1);
        EXPECT_EQ(focus_walk(sim, {}, 5),
                  (std::vector<ControlId>{gw::按钮1, gw::按钮2, gw::作弊, gw::编辑框1, gw::猜数}));
        EXPECT_EQ(focus_walk(sim, shift, 2), (std::vector<ControlId>{gw::编辑框1, gw::作弊}));
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

// A window whose controls have tab-order values of their own, some of them equal: the focus goes
// by ascending value, and among equal values the later entry comes first.
constexpr WindowId kOrderedWindow = 0x52010004;
// Both flags are needed for a control to take part in the Tab cycle.
constexpr std::uint32_t kShownTabStop = kVisibleFlag | kTabStopFlag;
// clang-format off
constexpr std::array<Entry, 6> kOrderedEntries{{
    {ControlKind::window,      "",  0x06010000, {0,   0, 300, 100}, "", kVisibleFlag,  0, "t", {}},
    {ControlKind::push_button, "a", 0x16010301, {0,   0,  40,  20}, "", kShownTabStop, 2, "a", {}},
    {ControlKind::edit_box,    "b", 0x16010302, {50,  0,  40,  20}, "", kShownTabStop, 0, "",  {}},
    {ControlKind::push_button, "c", 0x16010303, {100, 0,  40,  20}, "", kShownTabStop, 1, "c", {}},
    {ControlKind::push_button, "d", 0x16010304, {150, 0,  40,  20}, "", kShownTabStop, 0, "d", {}},
    {ControlKind::edit_box,    "e", 0x16010305, {200, 0,  40,  20}, "", kShownTabStop, 2, "",  {}},
}};
// clang-format on
constexpr std::array kOrderedDefinitions{WindowDefinition{kOrderedWindow, kOrderedEntries}};

TEST(FocusOrder, AscendingTabOrderValueThenTheLaterEntryFirst) {
    SimulatedPlatform sim;
    sim.script.push_back([&sim] {
        LoadedWindow& window = *find_window(kOrderedWindow);
        // The names of the controls the focus is on, from activation and then press after press.
        const auto walk = [&sim, &window](Modifiers modifiers, int presses) {
            std::string names;
            for (int i = 0;; ++i) {
                for (const ControlRecord& record : window.records) {
                    if (record.system_window == sim.focus()) {
                        names += record.entry->name;
                    }
                }
                // The name is taken before the check, so `presses` presses give presses + 1 names,
                // the first being the focus before any press.
                if (i == presses) {
                    return names;
                }
                sim.press(Key::tab, modifiers);
            }
        };
        // Values a=2, b=0, c=1, d=0, e=2 give the cycle d, b, c, e, a (d before b and e before a,
        // being later entries); activation lands on d, and five presses end back on d.
        EXPECT_EQ(walk({}, 5), "dbcead");
        // The Shift walk starts on d, where the forward walk ended, and runs the cycle backwards:
        // a, e, c, b, d.
        EXPECT_EQ(walk({false, true, false}, 5), "daecbd");
        // Escape closes the window, so run_window_on can return.
        sim.press(Key::escape);
    });
    EXPECT_EQ(run_window_on(sim, kOrderedDefinitions, {}, kOrderedWindow), 0);
}

TEST_F(Keyboard, TabStopsOnTheBarEvenAtZeroWidth) {
    sim.uptime = 100; // hidden number 0
    then([this] {
        // The bar is 按钮2; with width 0 it still takes the focus in its turn after 按钮1.
        EXPECT_EQ(bar_width(), 0);
        EXPECT_EQ(focus_walk(sim, {}, 2), (std::vector<ControlId>{gw::按钮1, gw::按钮2}));
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

TEST_F(Keyboard, TabWithCtrlOrAltAndTabOnTheWindowItselfMoveNothing) {
    then([this] {
        sim.set_focus(control(gw::按钮1));
        // Ctrl+Tab and then Alt+Tab; neither may move the focus off 按钮1.
        sim.press(Key::tab, {true, false, false});
        sim.press(Key::tab, {false, false, true});
        EXPECT_EQ(sim.focus(), control(gw::按钮1));
        // With the frame itself focused, a plain Tab doesn't pull the focus into a control.
        sim.set_focus(game_window_handle());
        sim.press(Key::tab);
        EXPECT_EQ(sim.focus(), game_window_handle());
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

TEST_F(Keyboard, EscapeFromEveryControlEndsTheGameWithCodeZero) {
    for (const ControlId id : {gw::猜数, gw::按钮1, gw::按钮2, gw::作弊, gw::编辑框1}) {
        SimulatedPlatform run;
        run.script.push_back([&run, id] {
            // 编辑框1 starts hidden and is shown here so it can be focused too.
            write_int_property(gw::kId, gw::编辑框1, property::kVisible, 1);
            run.set_focus(system_window_of(id));
            run.press(Key::escape);
            EXPECT_FALSE(run.exists(game_window_handle()));
        });
        // Each control gets a fresh platform and a whole run of game_main, so one close doesn't
        // affect the next.
        EXPECT_EQ(run_on(run, game_main), 0) << std::hex << id;
        EXPECT_TRUE(run.boxes.empty()) << "closing asks the player nothing";
        // The window is destroyed before the quit message is posted.
        EXPECT_LT(run.call_index("destroy"), run.call_index("post_quit"));
    }
}

TEST_F(Keyboard, EscapeWithAModifierDoesNotClose) {
    then([this] {
        sim.press(Key::escape, {false, true, false});
        EXPECT_TRUE(sim.exists(game_window_handle()));
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

TEST_F(Keyboard, AltF4AndTheCloseBoxEndTheGameToo) {
    then([this] { sim.press(Key::f4, {false, false, true}); });
    EXPECT_EQ(play(), 0);

    SimulatedPlatform run;
    // The close box is tried in a run of its own, because the Alt+F4 run has already ended the
    // game.
    run.script.push_back([&run] { run.close_box(); });
    EXPECT_EQ(run_on(run, game_main), 0);
}

TEST_F(Keyboard, EnterInTheGuessBoxSubmitsNothing) {
    sim.uptime = 42;
    then([this] {
        sim.type("42");
        // Enter in 猜数 neither checks the guess nor moves the focus.
        sim.press(Key::enter);
        EXPECT_TRUE(sim.boxes.empty());
        EXPECT_EQ(sim.focus(), control(gw::猜数));
        sim.set_focus(control(gw::按钮1));
        sim.press(Key::enter);
        EXPECT_TRUE(sim.boxes.empty()) << "there is no default button";
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

TEST_F(Keyboard, SpaceOnTheGuessButtonChecksTheGuessAsAClickDoes) {
    sim.uptime = 42;
    then([this] {
        sim.type("50");
        sim.set_focus(control(gw::按钮1));
        // Space on the focused 按钮1 gives exactly one box, the same one a click with this guess
        // gives.
        sim.press(Key::space);
        ASSERT_EQ(sim.boxes.size(), 1u);
        EXPECT_EQ(sim.boxes[0].text, gbk("大了,不是：50"));
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

TEST_F(Keyboard, FocusReturnsToTheGuessButtonAfterItsBox) {
    then([this] {
        guess("50");
        EXPECT_EQ(sim.boxes.size(), 1u);
        EXPECT_EQ(sim.focus(), control(gw::按钮1)) << "not back to 猜数";
        // Tab goes on from 按钮1, the control focused before the box.
        sim.press(Key::tab);
        EXPECT_EQ(sim.focus(), control(gw::按钮2));
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

TEST_F(Keyboard, ActivationSkipsAControlThatCanNoLongerTakeTheFocus) {
    then([this] {
        write_int_property(gw::kId, gw::编辑框1, property::kVisible, 1);
        sim.set_focus(control(gw::编辑框1));
        // The answer's action hides 编辑框1 while the box is open, so the control focused before the
        // box can't take the focus back.
        sim.box_answers.push_back(
            {BoxResult::ok,
             [] { write_int_property(gw::kId, gw::编辑框1, property::kVisible, 0); }});
        sim.message_box(SystemWindow::none, "x", "y", 0x2000);
        // Activation passes over the hidden box to 猜数.
        EXPECT_EQ(sim.focus(), control(gw::猜数));
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

// With no control left that can take it, activation leaves the focus on the window itself, and
// Tab moves it nowhere.
TEST_F(Keyboard, ActivationWithNoControlToTakeTheFocusLeavesItOnTheWindow) {
    then([this] {
        // With 编辑框1 hidden from the start, hiding these four leaves no control that can take the
        // focus.
        for (const ControlId id : {gw::猜数, gw::按钮1, gw::按钮2, gw::作弊}) {
            write_int_property(gw::kId, id, property::kVisible, 0);
        }
        // Switching away and clicking the title bar makes the window go through activation again.
        sim.activate_other_program();
        sim.click_title_bar(game_window_handle());
        EXPECT_EQ(sim.focus(), game_window_handle());
        sim.press(Key::tab);
        EXPECT_EQ(sim.focus(), game_window_handle());
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

} // namespace
} // namespace dravelo::testing
