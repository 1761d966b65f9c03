// The game's window table, held to what the player must find in the window and to the rules a
// window's layout keeps, not to a copy of its numbers. Where each control lands on the screen,
// and how large, the backends' layout tests measure against the table.
#include "game/game_window.h"
#include "tests/support/game_fixture.h"
#include "tests/support/gbk.h"
#include "tests/support/window_table.h"

#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dravelo::testing {
namespace {

namespace gw = game_window;

std::string name_of(const Entry& entry) {
    return utf8(entry.name);
}

std::int32_t right(const Rect& rect) {
    return rect.left + rect.width;
}

std::int32_t bottom(const Rect& rect) {
    return rect.top + rect.height;
}

bool overlap(const Rect& a, const Rect& b) {
    return a.left < right(b) && b.left < right(a) && a.top < bottom(b) && b.top < bottom(a);
}

// What the player finds of each control: the name a screen reader (and a scenario file) gives
// it, its kind, its text, whether it is shown when the window opens and whether Tab stops on it.
TEST(GameWindowTable, EachControlIsWhatThePlayerFinds) {
    const struct {
        ControlId id;
        const char* name; // UTF-8, as are the texts
        ControlKind kind;
        const char* text;
        bool shown;
        bool tab_stop;
    } expected[] = {
        {gw::猜数, "猜数", ControlKind::edit_box, "", true, true},
        {gw::按钮1, "按钮1", ControlKind::push_button, "按钮", true, true},
        {gw::按钮2, "按钮2", ControlKind::push_button, "", true, true},
        {gw::作弊, "作弊", ControlKind::push_button, "作弊", true, true},
        {gw::编辑框1, "编辑框1", ControlKind::edit_box, "", false, true},
        {gw::标签1, "标签1", ControlKind::label, "系统已经藏好一个0-99的数，猜猜这个数是多少吧。",
         true, false},
        {gw::标签2, "标签2", ControlKind::label, "提示：", true, false},
    };
    ASSERT_EQ(gw::definitions().size(), 1u);
    const WindowDefinition& window = gw::definitions().front();
    EXPECT_EQ(window.id, gw::kId) << "the id the game opens it by";
    const Entry& own = game_window_entry();
    EXPECT_EQ(own.kind, ControlKind::window);
    EXPECT_EQ(own.id, gw::kWindowEntryId);
    EXPECT_EQ(utf8(own.text), "Dravelo3.0") << "the title";
    EXPECT_NE(own.flags & kVisibleFlag, 0u);
    EXPECT_STREQ(own.tag, "");
    ASSERT_EQ(game_window_controls().size(), std::size(expected)) << "seven controls, no more";
    for (const auto& want : expected) {
        SCOPED_TRACE(want.name);
        std::vector<const Entry*> found;
        for (const Entry& entry : game_window_controls()) {
            if (entry.id == want.id) {
                found.push_back(&entry);
            }
        }
        ASSERT_EQ(found.size(), 1u) << "one control under the id the game reaches it by";
        const Entry& entry = *found.front();
        EXPECT_EQ(name_of(entry), want.name);
        EXPECT_EQ(entry.kind, want.kind);
        EXPECT_EQ(utf8(entry.text), want.text);
        EXPECT_EQ((entry.flags & kVisibleFlag) != 0, want.shown);
        EXPECT_EQ((entry.flags & kTabStopFlag) != 0, want.tab_stop);
        EXPECT_EQ(entry.flags & kDisabledFlag, 0u) << "every control takes input";
        EXPECT_STREQ(entry.tag, "") << "a tag text would show in the fatal error's message";
    }
}

// No control hides part of another, and every one lies within the window. (The client area is
// smaller than the window by the frame and title bar, which only the window system knows; the
// backends' layout tests hold the controls to the client area they measure.)
TEST(GameWindowTable, NoTwoControlsOverlapAndEachLiesWithinTheWindow) {
    const Rect& outer = game_window_entry().rect;
    const auto controls = game_window_controls();
    for (std::size_t at = 0; at < controls.size(); ++at) {
        const Entry& entry = controls[at];
        const Rect& rect = entry.rect;
        EXPECT_TRUE(rect.width > 0 && rect.height > 0) << name_of(entry) << " at " << rect;
        EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && right(rect) <= outer.width &&
                    bottom(rect) <= outer.height)
            << name_of(entry) << " at " << rect << " reaches out of a window of " << outer.width
            << 'x' << outer.height;
        for (std::size_t other = at + 1; other < controls.size(); ++other) {
            EXPECT_FALSE(overlap(rect, controls[other].rect))
                << name_of(entry) << " at " << rect << " and " << name_of(controls[other]) << " at "
                << controls[other].rect;
        }
    }
}

// From top to bottom, as the player reads the window: the instructions; the label "提示："
// followed by the bar; the guess box beside the guess button; and, in the bottom row, the cheat
// box beside the cheat button. Each row lies below the one before it, its controls side by side
// from left to right.
TEST(GameWindowTable, TheRowsReadFromTopToBottomAndLeftToRight) {
    const std::vector<std::vector<ControlId>> rows{
        {gw::标签1},
        {gw::标签2, gw::按钮2},
        {gw::猜数, gw::按钮1},
        {gw::编辑框1, gw::作弊},
    };
    std::int32_t above = 0; // the bottom of the row before
    for (const std::vector<ControlId>& row : rows) {
        std::int32_t row_bottom = 0;
        for (std::size_t at = 0; at < row.size(); ++at) {
            const Entry& entry = game_window_control(row[at]);
            SCOPED_TRACE(name_of(entry));
            const Rect& rect = entry.rect;
            EXPECT_GE(rect.top, above) << rect << ": not below the row before";
            row_bottom = std::max(row_bottom, bottom(rect));
            if (at > 0) {
                const Entry& left = game_window_control(row[at - 1]);
                EXPECT_GE(rect.left, right(left.rect))
                    << rect << ": not right of " << name_of(left) << " at " << left.rect;
                EXPECT_TRUE(rect.top < bottom(left.rect) && left.rect.top < bottom(rect))
                    << rect << ": not in the row of " << name_of(left) << " at " << left.rect;
            }
        }
        above = row_bottom;
    }
}

// A click reaches a handler on the guess button and the cheat button only: on any other control
// it changes nothing the player sees and opens no box.
using GameWindowClicks = GameOnSimulator;

TEST_F(GameWindowClicks, OnlyTheGuessAndCheatButtonsAnswerAClick) {
    sim.uptime = 42;
    then([this] {
        sim.click(control(gw::猜数));
        sim.type("7");
        for (const ControlId id : {gw::按钮2, gw::标签1, gw::标签2, gw::猜数}) {
            sim.click(control(id));
            SCOPED_TRACE(utf8(game_window_control(id).name));
            EXPECT_TRUE(sim.boxes.empty());
            EXPECT_FALSE(shown(gw::编辑框1));
            EXPECT_EQ(bar_width(), 42);
            EXPECT_EQ(content(gw::猜数), "7");
        }
        sim.click(control(gw::作弊));
        ASSERT_TRUE(shown(gw::编辑框1));
        sim.click(control(gw::编辑框1));
        EXPECT_TRUE(shown(gw::编辑框1)) << "a click on the cheat box";
        EXPECT_EQ(content(gw::编辑框1), "42");
        EXPECT_TRUE(sim.boxes.empty());
        sim.click(control(gw::按钮1));
        ASSERT_EQ(sim.boxes.size(), 1u);
        EXPECT_EQ(utf8(sim.boxes.front().text), "小了,不是：7");
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

} // namespace
} // namespace dravelo::testing
