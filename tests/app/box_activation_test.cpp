// What the runtime does around a message box, whatever the window system does after it: the
// window that was active before is active again with the focus where it was, unless the player
// turned to another program; and no box opens under a pending quit.
#include "app/message_box.h"
#include "app/properties.h"
#include "app/runtime_state.h"
#include "tests/support/game_fixture.h"

#include <array>
#include <string>

namespace dravelo::testing {
namespace {

namespace gw = game_window;

// How the window system treats the window that was active before a box.
struct AfterABox {
    const char* name;
    bool activates_later; // activation comes from the loop (X11, Wayland)
    bool leaves_none;     // it activates no window at all (Wine)
};
constexpr std::array kSystems{
    AfterABox{"ActivatesItAgainAtOnce", false, false},     // Windows
    AfterABox{"ActivatesItAgainFromTheLoop", true, false}, // a window manager
    AfterABox{"LeavesNoWindowActive", false, true},        // Wine
    AfterABox{"LeavesNoneActiveActivatesLater", true, true},
};

class BoxActivation : public GameOnSimulator, public ::testing::WithParamInterface<AfterABox> {
  protected:
    BoxActivation() {
        sim.activate_later = GetParam().activates_later;
        sim.box_leaves_no_window_active = GetParam().leaves_none;
    }
};

TEST_P(BoxActivation, TheWindowIsActiveAgainWithTheFocusOnTheGuessButton) {
    sim.uptime = 42;
    then([this] { guess("50"); });
    then([this] {
        ASSERT_EQ(sim.boxes.size(), 1u);
        EXPECT_EQ(sim.active_window(), game_window_handle());
        EXPECT_EQ(sim.focus(), control(gw::按钮1));
        // The core asks for the activation where the system left no window active when the box
        // returned: never on a system that activates it again at once.
        EXPECT_EQ(sim.call_index("activate") < sim.calls.size(),
                  GetParam().leaves_none || GetParam().activates_later);
        sim.press(Key::tab);
        EXPECT_EQ(sim.focus(), control(gw::按钮2)) << "the keyboard works again";
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

// The second box of a correct guess opens before a late activation has come back: afterwards
// the same window is active again.
TEST_P(BoxActivation, TwoBoxesInARowLeaveTheWindowActive) {
    sim.uptime = 42;
    then([this] { guess("42"); });
    then([this] {
        ASSERT_EQ(sim.boxes.size(), 2u);
        EXPECT_EQ(sim.active_window(), game_window_handle());
        EXPECT_EQ(sim.focus(), control(gw::按钮1));
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

TEST_P(BoxActivation, AnotherProgramThePlayerTurnedToKeepsTheActivation) {
    sim.uptime = 42;
    sim.box_answers.push_back({BoxResult::ok, [this] { sim.activate_other_program(); }});
    then([this] { guess("50"); });
    then([this] {
        EXPECT_EQ(sim.active_window(), SystemWindow::none);
        EXPECT_EQ(sim.call_index("activate"), sim.calls.size()) << "taken back from the program";
        sim.click_title_bar(game_window_handle());
        EXPECT_EQ(sim.focus(), control(gw::按钮1));
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

INSTANTIATE_TEST_SUITE_P(Systems, BoxActivation, ::testing::ValuesIn(kSystems),
                         [](const ::testing::TestParamInfo<AfterABox>& system) {
                             return std::string(system.param.name);
                         });

using BoxUnderQuit = GameOnSimulator;

// The window closed (from the taskbar) while the first box of a correct guess is open: the quit
// ends that box, and the second never opens. The handler then reaches for the controls of a
// window that is gone, the fatal error, whose box does not open either.
TEST_F(BoxUnderQuit, AQuitEndsTheOpenBoxAndNoFurtherBoxOpens) {
    sim.uptime = 42;
    sim.box_answers.push_back(
        {BoxResult::ok, [] { core_events().on_close_request(game_window_handle()); }});
    then([this] { guess("42"); });
    EXPECT_EQ(play(), -1);
    ASSERT_EQ(sim.boxes.size(), 1u);
    EXPECT_TRUE(sim.boxes[0].ended_by_quit);
}

TEST_F(BoxUnderQuit, ABoxAskedForWhileAQuitWaitsIsNotShownAndGivesTheFirstButton) {
    then([this] {
        quit_message_loop(5);
        EXPECT_EQ(message_box("x", 0), 0);
        EXPECT_TRUE(sim.boxes.empty());
    });
    EXPECT_EQ(play(), 5);
}

} // namespace
} // namespace dravelo::testing
