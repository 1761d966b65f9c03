// The game's window table, entry by entry, as the game's window is designed. The backends' layout
// tests read the table; this is where its numbers are checked, once.
#include "game/game_window.h"
#include "tests/support/gbk.h"

#include <gtest/gtest.h>
#include <string>

namespace dravelo::testing {
namespace {

namespace gw = game_window;

TEST(GameWindowTable, HoldsTheWindowAndItsSevenControlsInTableOrder) {
    constexpr std::uint32_t kShown = 1;
    constexpr std::uint32_t kTabStop = 4;
    const struct {
        ControlKind kind = ControlKind::window;
        const char* name = ""; // UTF-8
        ControlId id = 0;
        Rect rect;
        std::uint32_t flags = 0;
        const char* text = "";           // UTF-8
        std::int32_t bound_handler = -1; // to event 0; -1 for none
    } expected[] = {
        {ControlKind::window,
         "",
         0x06010000,
         {50, 50, 380, 250},
         kShown,
         "Dravelo3.0",
         gw::kDrawHiddenNumber},
        {ControlKind::edit_box, "编辑框1", 0x16010013, {64, 184, 88, 16}, kTabStop, "", -1},
        {ControlKind::push_button,
         "作弊",
         0x16010012,
         {176, 184, 56, 16},
         kShown | kTabStop,
         "作弊",
         gw::kToggleCheat},
        {ControlKind::push_button,
         "按钮2",
         0x1601000D,
         {88, 56, 240, 8},
         kShown | kTabStop,
         "",
         -1},
        {ControlKind::label, "标签2", 0x1601000C, {48, 48, 40, 24}, kShown, "提示：", -1},
        {ControlKind::push_button,
         "按钮1",
         0x16010004,
         {176, 72, 80, 40},
         kShown | kTabStop,
         "按钮",
         gw::kCheckGuess},
        {ControlKind::label,
         "标签1",
         0x16010003,
         {40, 8, 296, 40},
         kShown,
         "系统已经藏好一个0-99的数，猜猜这个数是多少吧。",
         -1},
        {ControlKind::edit_box, "猜数", 0x16010002, {48, 80, 96, 32}, kShown | kTabStop, "", -1},
    };
    ASSERT_EQ(gw::definitions().size(), 1u);
    const WindowDefinition& window = gw::definitions().front();
    EXPECT_EQ(window.id, 0x52010001u);
    EXPECT_TRUE(window.escape_closes);
    EXPECT_FALSE(window.enter_moves_focus);
    ASSERT_EQ(window.entries.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& want = expected[i];
        const Entry& entry = window.entries[i];
        SCOPED_TRACE("entry " + std::to_string(i));
        EXPECT_EQ(entry.kind, want.kind);
        EXPECT_EQ(entry.name, gbk(want.name));
        EXPECT_EQ(entry.id, want.id);
        EXPECT_EQ(entry.rect, want.rect);
        EXPECT_EQ(entry.flags, want.flags);
        EXPECT_EQ(entry.tab_order, 0);
        EXPECT_EQ(std::string(entry.tag), "");
        EXPECT_EQ(entry.text, gbk(want.text));
        if (want.bound_handler < 0) {
            EXPECT_TRUE(entry.events.empty());
        } else {
            ASSERT_EQ(entry.events.size(), 1u);
            EXPECT_EQ(entry.events[0].event, 0);
            EXPECT_EQ(entry.events[0].handler, static_cast<std::uint32_t>(want.bound_handler));
        }
    }
}

} // namespace
} // namespace dravelo::testing
