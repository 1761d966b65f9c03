/*
 * Checks how the game window comes up: the platform calls made and their order, where each control
 * is placed and how it is shown, where the window opens and gets the focus, and the handler run
 * during creation. Every Startup test runs twice, with the platform activating the window inside
 * show or later from the message loop. A second namespace sets up a small window whose got-focus
 * handlers record what they see, to check the order and count of got-focus events under both
 * activation timings. Globals carry state into the handlers because they can't capture.
 */
#include "app/properties.h"
#include "app/runtime_state.h"
#include "game/hidden_number.h"
#include "tests/support/game_fixture.h"
#include "tests/support/window_table.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dravelo::testing {
namespace {

namespace gw = game_window;

// Every start-up rule holds whether the window system activates the window inside `show`, as
// Win32 does, or later from the message loop, as X11 and Wayland window managers do.
class Startup : public GameOnSimulator, public ::testing::WithParamInterface<bool> {
  protected:
    // Set in the constructor so the timing holds from the first platform call the test makes.
    Startup() { sim.activate_later = GetParam(); }
};

// Used as the suffix of each instance's name.
std::string activation_timing(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "ActivatedLater" : "ActivatedAtOnce";
}

TEST_P(Startup, BarHasTheDrawnWidthBeforeTheWindowIsFirstShown) {
    // With this uptime the drawn bar width is 56, as drawn_width(123456) gives below.
    sim.uptime = 123456;
    then([this] {
        const SystemWindow frame = game_window_handle();
        const SystemWindow bar = control(gw::按钮2);
        // Indexes of the first bar resize and the first frame show, to compare their order.
        const std::size_t resized = sim.call_index("set_outer_rect", bar);
        const std::size_t first_shown = sim.call_index("show", frame);
        // Stops the test before indexing calls if no show of the frame was recorded.
        ASSERT_LT(first_shown, sim.calls.size());
        EXPECT_EQ(sim.calls[first_shown].mode, ShowMode::show);
        EXPECT_LT(resized, first_shown) << "the 240-pixel bar would have been seen";
        EXPECT_EQ(sim.calls[resized].rect->width, 56);
        EXPECT_EQ(bar_width(), 56);
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

TEST_P(Startup, BuildsHiddenInReverseOrderThenStacksAndShowsControls) {
    then([this] {
        // Creation order: the window, then the controls in reverse table order.
        const std::vector<ControlId> created{gw::猜数,  gw::标签1, gw::按钮1,  gw::标签2,
                                             gw::按钮2, gw::作弊,  gw::编辑框1};
        // Maps control ids to their handles in creation order.
        std::vector<SystemWindow> expected;
        expected.reserve(created.size());
        for (const ControlId id : created) {
            expected.push_back(control(id));
        }
        std::vector<SystemWindow> actual;
        for (const auto& call : sim.calls) {
            if (call.name == "create_control") {
                actual.push_back(call.window);
            }
        }
        EXPECT_EQ(actual, expected);
        EXPECT_LT(sim.call_index("create_window"), sim.call_index("create_control"));

        // Stacked in table order, 编辑框1 on top.
        const std::vector<SystemWindow> top_first(expected.rbegin(), expected.rend());
        EXPECT_EQ(sim.stacking(game_window_handle()), top_first);

        // Events were held while all this happened, and the controls shown before the window.
        EXPECT_LT(sim.call_index("dispatch_pending"), sim.call_index("create_window"));
        EXPECT_LT(sim.call_index("show", control(gw::编辑框1)),
                  sim.call_index("show", game_window_handle()));
        // 编辑框1 is created hidden; the visible controls are shown without taking the activation
        // from the frame.
        EXPECT_EQ(sim.calls[sim.call_index("show", control(gw::编辑框1))].mode, ShowMode::hide);
        EXPECT_EQ(sim.calls[sim.call_index("show", control(gw::猜数))].mode,
                  ShowMode::show_without_activating);

        for (const ControlId id : created) {
            // Every created control except 编辑框1 ends shown.
            EXPECT_EQ(shown(id), id != gw::编辑框1) << std::hex << id;
        }
        EXPECT_EQ(read_int_property(gw::kId, gw::编辑框1, property::kVisible), 0);
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

TEST_P(Startup, ControlsGetTheirRectanglesTextsAndFlags) {
    sim.uptime = 123456;
    then([this] {
        for (const Entry& entry : game_window_controls()) {
            SCOPED_TRACE(utf8(entry.name));
            // An edit box grows to a line of the platform; the bar is as wide as the number drawn.
            Rect asked = entry.rect;
            if (entry.kind == ControlKind::edit_box) {
                // The platform's minimum edit height is used where it exceeds the design height.
                asked.height = std::max(asked.height, sim.minimum_edit_height());
            }
            if (entry.id == gw::按钮2) {
                // Only the bar's width departs from its entry, set from the drawn number.
                asked.width = drawn_width(123456);
            }
            const auto& w = sim.window(control(entry.id));
            EXPECT_EQ(w.kind, entry.kind);
            EXPECT_EQ(w.rect, asked);
            EXPECT_EQ(w.text, entry.text);
            EXPECT_EQ(w.tab_stop, (entry.flags & kTabStopFlag) != 0);
            EXPECT_EQ(w.enabled, (entry.flags & kDisabledFlag) == 0);
        }
        EXPECT_EQ(sim.window(game_window_handle()).text, game_window_entry().text);
        // A read gives the height the screen shows, the box grown to a line and its edges (the
        // control record keeps the design height, 16).
        EXPECT_EQ(read_int_property(gw::kId, gw::编辑框1, property::kHeight), 20);
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

TEST_P(Startup, CreationFinishedHandlerRunsOnceWhileTheWindowIsHidden) {
    // Statics let the captureless handler report; runs is reset because the suite runs twice.
    static int runs = 0;
    static int visible_seen = -1;
    runs = 0;
    static constexpr std::array kHandlers{
        HandlerBinding{gw::kDrawHiddenNumber, [] {
                           ++runs;
                           // Reads 猜数's visibility from inside the handler, to see the state
                           // during creation.
                           visible_seen = read_int_property(gw::kId, gw::猜数, property::kVisible);
                       }}};
    const int code = run_on(sim, [] {
        // Only these handlers are bound, so no game handler runs.
        init_runtime(gw::definitions(), kHandlers);
        open_window(gw::kId);
        return 0;
    });
    EXPECT_EQ(code, 0);
    // One run, however the activation was timed.
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(visible_seen, 0) << "the window must still be hidden while the handler runs";
}

TEST_P(Startup, WindowOpensCentredWithTheFocusInTheGuessBox) {
    const struct {
        Size screen;
        std::int32_t left{};
        std::int32_t top{};
    } cases[] = {{{1920, 1080}, 770, 415},
                 {{1024, 768}, 322, 259},
                 {{381, 251}, 0, 0},
                 {{300, 200}, -40, -25}}; // truncated toward zero, not floored
    for (const auto& c : cases) {
        SimulatedPlatform run;
        // Each screen gets a fresh platform with the same activation timing.
        run.activate_later = GetParam();
        run.screen = c.screen;
        run.script.push_back([&run, &c] {
            const SystemWindow frame = game_window_handle();
            EXPECT_EQ(run.window(frame).rect, (Rect{c.left, c.top, 380, 250}))
                << c.screen.width << "x" << c.screen.height;
            EXPECT_EQ(run.focus(), system_window_of(gw::猜数));
            EXPECT_EQ(run.active_window(), frame);
            // Escape ends the run so game_main returns.
            run.press(Key::escape);
        });
        EXPECT_EQ(run_on(run, game_main), 0);
    }
}

TEST_P(Startup, WindowGivenAnotherSizeIsPlacedAgain) {
    // The platform gives the window another outer size than the one asked.
    sim.window_outer_override = Rect{0, 0, 400, 300};
    // The window is set back to 380 by 250 and centred anew, at the place the 1920 by 1080 case
    // gives.
    then([this] { EXPECT_EQ(sim.window(game_window_handle()).rect, (Rect{770, 415, 380, 250})); });
    then_quit();
    EXPECT_EQ(play(), 0);
}

TEST_P(Startup, TypingGoesIntoTheGuessBoxWithoutAClick) {
    then([this] {
        // Typing right after start-up lands in 猜数, where start-up left the focus.
        sim.type("12");
        EXPECT_EQ(content(gw::猜数), "12");
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

TEST_P(Startup, UnreadableDefinitionIsTheFatalError) {
    // A definition with no entries, not even the window's own, can't be loaded.
    static constexpr std::array<Entry, 0> kNoEntries{};
    static constexpr std::array kBroken{WindowDefinition{gw::kId, kNoEntries}};
    const int code = run_on(sim, [] {
        init_runtime(kBroken, game_handlers());
        return 0;
    });
    // init_runtime ends the run with -1 and a single error box.
    EXPECT_EQ(code, -1);
    ASSERT_EQ(sim.boxes.size(), 1u);
    EXPECT_EQ(sim.boxes[0].text,
              gbk("运行时出错!\r\n\r\n错误信息：载入窗口模板数据段出错!\r\n\r\n0, 0\r\n"));
}

TEST_P(Startup, EntersTheProgramDirectoryBeforeAnyWindow) {
    then_quit();
    EXPECT_EQ(play(), 0);
    // The program directory is entered before the window is created.
    EXPECT_LT(sim.call_index("enter_program_directory"), sim.call_index("create_window"));
}

// Bool gives false and true, the two activation timings.
INSTANTIATE_TEST_SUITE_P(ActivationTiming, Startup, ::testing::Bool(), activation_timing);

} // namespace
} // namespace dravelo::testing

namespace dravelo::testing::got_focus {
namespace {

// A window that notes its got-focus events and those of its edit box; the box's handler may
// pass the focus on to the button.
SimulatedPlatform* platform_under_test = nullptr;
// Names of the got-focus events raised, in order.
std::vector<std::string> raised;
bool box_passes_focus_on = false;

constexpr WindowId kWindow = 0x52010003;
constexpr ControlId kBox = 0x16010201;
constexpr ControlId kButton = 0x16010202;
// Handler ids 0 and 1, bound to events below and to lambdas in kHandlers.
enum : std::uint32_t { kWindowGotFocus, kBoxGotFocus };
constexpr std::array kWindowEvents{EventBinding{event::kGotFocus, kWindowGotFocus}};
constexpr std::array kBoxEvents{EventBinding{event::kGotFocus, kBoxGotFocus}};
// clang-format off
constexpr std::array<Entry, 3> kEntries{{
    {ControlKind::window,      "",  0x06010000, {0,  0, 200, 100}, "", kVisibleFlag,                0, "t", kWindowEvents},
    {ControlKind::push_button, "b", kButton,    {0, 40,  50,  30}, "", kVisibleFlag | kTabStopFlag, 1, "b", {}},
    {ControlKind::edit_box,    "e", kBox,       {0,  0,  50,  30}, "", kVisibleFlag | kTabStopFlag, 0, "",  kBoxEvents},
}};
// clang-format on
constexpr std::array kDefinitions{WindowDefinition{kWindow, kEntries}};

// Looks up the control's handle in the loaded window's record.
SystemWindow system_window(ControlId control) {
    return find_record(*find_window(kWindow), control)->system_window;
}

constexpr std::array kHandlers{
    HandlerBinding{kWindowGotFocus, [] { raised.emplace_back("window"); }},
    HandlerBinding{kBoxGotFocus,
                   [] {
                       raised.emplace_back("box");
                       // The focus is moved from inside the box's got-focus handler.
                       if (box_passes_focus_on) {
                           platform_under_test->set_focus(system_window(kButton));
                       }
                   }},
};

class GotFocus : public ::testing::TestWithParam<bool> {
  protected:
    // The globals are shared by both parameter instances and so are reset for each test.
    GotFocus() {
        sim.activate_later = GetParam();
        platform_under_test = &sim;
        raised.clear();
        box_passes_focus_on = false;
    }
    SimulatedPlatform sim;
};

// The window's event as activation passes the focus on, then the one of the control it went
// to: once each, however late the activation comes.
TEST_P(GotFocus, FollowsActivationOnceForTheWindowThenForTheFocusedControl) {
    sim.script.push_back([this] {
        // One window event, then one box event, however late the activation came.
        EXPECT_EQ(raised, (std::vector<std::string>{"window", "box"}));
        EXPECT_EQ(sim.focus(), system_window(kBox));
        sim.press(Key::escape);
    });
    EXPECT_EQ(run_window_on(sim, kDefinitions, kHandlers, kWindow), 0);
}

TEST_P(GotFocus, WhereItsHandlerMovesTheFocusTheFocusStays) {
    box_passes_focus_on = true;
    sim.script.push_back([this] {
        // The focus moved by the handler stays on the button and isn't pulled back to the box.
        EXPECT_EQ(sim.focus(), system_window(kButton));
        sim.press(Key::escape);
    });
    EXPECT_EQ(run_window_on(sim, kDefinitions, kHandlers, kWindow), 0);
}

// Named as the Startup instances are.
INSTANTIATE_TEST_SUITE_P(ActivationTiming, GotFocus, ::testing::Bool(), activation_timing);

} // namespace
} // namespace dravelo::testing::got_focus
