/*
 * Checks how control properties are read and written by window and control id: integers clamped
 * and read back, texts passed as separate blocks, visibility judged with the parent, content
 * writes raising events, and the fatal error box for accesses that can't be served. Most tests use
 * the game fixture, whose `then` steps run with the window on screen. Two tests set up small
 * windows of their own, one counting content-changed events. The fatal-error tests give each case
 * a fresh platform and expect exit code -1 with exactly one box.
 */
#include "app/properties.h"
#include "tests/support/game_fixture.h"
#include "values/texts.h"

#include <array>
#include <climits>
#include <gtest/gtest.h>

namespace dravelo::testing {
namespace {

namespace gw = game_window;

using Properties = GameOnSimulator;

// The whole value is written: low half, high half and no text, so the tests can put arbitrary bits
// in the high half.
void write_width(std::uint32_t low, std::uint32_t high) {
    write_property(gw::kId, gw::按钮2, property::kWidth, kWholeValue, {low, high, nullptr});
}

TEST_F(Properties, WidthWritesAreClampedAndReadBackExactly) {
    then([this] {
        const struct {
            std::uint32_t low;
            std::uint32_t high;
            std::int32_t width;
        } cases[] = {
            {57, 0, 57},        {static_cast<std::uint32_t>(-48), 0, 0},
            {40000, 0, 32627},  {32627, 0, 32627},
            {32628, 0, 32627},  {5, 0xFFFFFFFF, 5}, // the high half is ignored
            {0x80000000, 0, 0},                     // INT32_MIN
            {0, 0, 0},
        };
        for (const auto& c : cases) {
            write_width(c.low, c.high);
            const PropertyValue read = read_property(gw::kId, gw::按钮2, property::kWidth, -1);
            // The low half is read as signed to compare with the clamped width; the high half
            // reads 0 whatever was written.
            EXPECT_EQ(static_cast<std::int32_t>(read.low), c.width) << "low " << c.low;
            EXPECT_EQ(read.high, 0u);
            // The on-screen bar must match the read, so the clamp is applied before reaching the
            // platform.
            EXPECT_EQ(bar_width(), c.width) << "what the screen shows";
        }
        // Only the width changes: place and height stay, and so does the stacking.
        const auto stacking = sim.stacking(game_window_handle());
        write_width(57, 0);
        // Only the third field changed to the 57 written; the place and the height are as before.
        EXPECT_EQ(sim.window(control(gw::按钮2)).rect, (Rect{88, 56, 57, 8}));
        EXPECT_EQ(sim.stacking(game_window_handle()), stacking);
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

TEST_F(Properties, BeforeTheWindowIsOnScreenTheRecordAnswers) {
    const int code = run_on(sim, [] {
        init_runtime(gw::definitions(), game_handlers());
        // With no window yet, reads come from the record: 按钮2's design width 240.
        EXPECT_EQ(read_int_property(gw::kId, gw::按钮2, property::kWidth), 240);
        write_int_property(gw::kId, gw::按钮2, property::kWidth, 57);
        EXPECT_EQ(read_int_property(gw::kId, gw::按钮2, property::kWidth), 57);
        // A negative width is clamped to 0 in the record, as on screen.
        write_int_property(gw::kId, gw::按钮2, property::kWidth, -3);
        EXPECT_EQ(read_int_property(gw::kId, gw::按钮2, property::kWidth), 0);
        // 编辑框1 is hidden by design, while 猜数 is visible at left 48.
        EXPECT_EQ(read_int_property(gw::kId, gw::编辑框1, property::kVisible), 0);
        EXPECT_EQ(read_int_property(gw::kId, gw::猜数, property::kVisible), 1);
        EXPECT_EQ(read_int_property(gw::kId, gw::猜数, property::kLeft), 48);
        return 0;
    });
    EXPECT_EQ(code, 0);
    // Initialisation and these accesses together leave one recorded platform call.
    EXPECT_TRUE(sim.calls.size() == 1 && sim.calls[0].name == "enter_program_directory")
        << "nothing may reach the window system before the window is opened";
}

TEST_F(Properties, ContentReadsAreFreshBlocksAndEmptyReadsAbsent) {
    then([this] {
        // An empty box reads as an absent text, not as an empty string.
        EXPECT_EQ(read_text_property(gw::kId, gw::猜数, property::kContent), nullptr);
        sim.type("12");
        TextBlock first = read_text_property(gw::kId, gw::猜数, property::kContent);
        const TextBlock second = read_text_property(gw::kId, gw::猜数, property::kContent);
        ASSERT_NE(first, nullptr);
        EXPECT_STREQ(first.get(), "12");
        EXPECT_NE(first.get(), second.get());
        // The block for "12" holds three bytes, the terminator included.
        EXPECT_EQ(block_size(first.get()), 3u);
        // Changing and freeing the caller's block must not reach the box.
        first[0] = '9';
        first.reset();
        EXPECT_EQ(content(gw::猜数), "12") << "the box keeps its own text";
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

TEST_F(Properties, ContentWritesAreCopiedAndAbsentEmpties) {
    then([this] {
        TextBlock text = copy_text("37");
        write_text_property(gw::kId, gw::编辑框1, property::kContent, text.get());
        // The text is freed right after the write, so the box must have taken its own copy.
        text.reset();
        EXPECT_EQ(content(gw::编辑框1), "37");
        write_text_property(gw::kId, gw::编辑框1, property::kContent, nullptr);
        EXPECT_EQ(content(gw::编辑框1), "");
        EXPECT_EQ(read_text_property(gw::kId, gw::编辑框1, property::kContent), nullptr);
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

TEST_F(Properties, VisibleFollowsThePlatformRule) {
    then([this] {
        const struct {
            std::int32_t written;
            std::int32_t read;
        } writes[] = {{1, 1}, {2, 1}, {0, 0}, {-1, 1}, {0, 0}};
        for (const auto& w : writes) {
            write_int_property(gw::kId, gw::编辑框1, property::kVisible, w.written);
            EXPECT_EQ(read_int_property(gw::kId, gw::编辑框1, property::kVisible), w.read)
                << "after writing " << w.written;
        }
        // Shown itself, but inside a hidden window: not visible.
        write_int_property(gw::kId, gw::编辑框1, property::kVisible, 1);
        // The frame is hidden with 编辑框1 still set shown; the read follows the frame.
        sim.show(game_window_handle(), ShowMode::hide);
        EXPECT_EQ(read_int_property(gw::kId, gw::编辑框1, property::kVisible), 0);
        // The frame is shown again so the rest of the run sees a normal window.
        sim.show(game_window_handle(), ShowMode::show);
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

TEST_F(Properties, EveryCommonIndexServesEveryControl) {
    then([this] {
        // A label, a button and an edit box, to cover one control of each kind.
        for (const ControlId id : {gw::标签1, gw::按钮1, gw::猜数}) {
            write_int_property(gw::kId, id, property::kLeft, 10);
            write_int_property(gw::kId, id, property::kTop, 20);
            write_int_property(gw::kId, id, property::kHeight, 40000);
            EXPECT_EQ(sim.window(control(id)).rect.left, 10);
            EXPECT_EQ(read_int_property(gw::kId, id, property::kTop), 20);
            // Height clamps like width: 40000 reads back as 32627.
            EXPECT_EQ(read_int_property(gw::kId, id, property::kHeight), 32627);
            write_int_property(gw::kId, id, property::kDisabled, 1);
            EXPECT_FALSE(sim.window(control(id)).enabled);
            EXPECT_EQ(read_int_property(gw::kId, id, property::kDisabled), 1);
            // Disabled is reset so later steps still see the control enabled.
            write_int_property(gw::kId, id, property::kDisabled, 0);
            write_int_property(gw::kId, id, property::kMousePointer, 3);
            EXPECT_EQ(read_int_property(gw::kId, id, property::kMousePointer), 3);
            write_text_property(gw::kId, id, property::kTag, "t");
            EXPECT_STREQ(read_text_property(gw::kId, id, property::kTag).get(), "t");
        }
        EXPECT_EQ(read_text_property(gw::kId, gw::按钮1, property::kText).get(), gbk("按钮"));
    });
    then_quit();
    EXPECT_EQ(play(), 0);
}

// A window whose edit box counts its content-changed events.
int content_events = 0;
constexpr WindowId kCountingWindow = 0x52010002;
constexpr ControlId kCountedBox = 0x16010100;
// Event 0 of the box is bound to handler 1, which kCountingHandlers ties to the counter.
constexpr std::array kBoxEvents{EventBinding{0, 1}};
// clang-format off
constexpr std::array<Entry, 2> kCountingEntries{{
    {ControlKind::window,   "",    0x06010000,  {0, 0, 200, 100}, "", kVisibleFlag,                0, "t", {}},
    {ControlKind::edit_box, "box", kCountedBox, {0, 0,  50,  30}, "", kVisibleFlag | kTabStopFlag, 0, "",  kBoxEvents},
}};
// clang-format on
constexpr std::array kCountingDefinitions{WindowDefinition{kCountingWindow, kCountingEntries}};
constexpr std::array kCountingHandlers{HandlerBinding{1, [] { ++content_events; }}};

TEST_F(Properties, EveryContentWriteRaisesOneContentChangedEvent) {
    content_events = 0;
    then([this] {
        write_text_property(kCountingWindow, kCountedBox, property::kContent, "a");
        write_text_property(kCountingWindow, kCountedBox, property::kContent, "a");
        // Writing the same "a" twice still raises two events.
        EXPECT_EQ(content_events, 2) << "one per write, also when the text stays the same";
        sim.type("bc");
        // Typing "bc" adds one event per key, 2 + 2 = 4.
        EXPECT_EQ(content_events, 4) << "one per key the player types";
        // Escape closes the window so run_window_on returns.
        sim.press(Key::escape);
    });
    EXPECT_EQ(run_window_on(sim, kCountingDefinitions, kCountingHandlers, kCountingWindow), 0);
}

// One access that must end the run, with the message it must show.
struct FailingAccess {
    const char* name;
    void (*access)();
    const char* text; // UTF-8: what the error box says
};

TEST_F(Properties, AccessThatCannotBeServedIsTheFatalError) {
    const FailingAccess cases[] = {
        {"read before load",
         [] { (void)read_text_property(gw::kId, gw::猜数, property::kContent); },
         "运行时出错!\r\n\r\n错误信息：读取组件属性时发现指定窗口尚未载入\r\n"
         "\r\n1375797249, 369164290\r\n\"\"\r\n\"\"\r\n"},
        {"write before load",
         [] { write_text_property(gw::kId, gw::编辑框1, property::kContent, "1"); },
         "运行时出错!\r\n\r\n错误信息：修改组件属性时发现指定窗口尚未载入\r\n"
         "\r\n1375797249, 369164307\r\n\"\"\r\n\"\"\r\n"},
        {"unknown window", [] { (void)read_int_property(0x52019999, gw::按钮2, property::kWidth); },
         "运行时出错!\r\n\r\n错误信息：未载入欲访问窗口组件所在的窗口\r\n"
         "\r\n1375836569, 369164301\r\n未找到所指定的窗口\r\n"},
    };
    for (const FailingAccess& c : cases) {
        SimulatedPlatform run;
        // The entry routine captures nothing, so each case's access is passed through this static.
        static void (*access)() = nullptr;
        access = c.access;
        // Each case uses a fresh platform where only init_runtime has run, so the game window
        // isn't loaded.
        const int code = run_on(run, [] {
            init_runtime(gw::definitions(), game_handlers());
            access();
            // Reaching this line means the access returned instead of ending the run.
            ADD_FAILURE() << "the access returned";
            return 0;
        });
        // A fatal error ends the run with -1 and exactly one box, its text compared in GBK.
        EXPECT_EQ(code, -1) << c.name;
        ASSERT_EQ(run.boxes.size(), 1u) << c.name;
        EXPECT_EQ(run.boxes[0].text, gbk(c.text)) << c.name;
    }
}

TEST_F(Properties, UnknownControlIsTheFatalErrorNamingIt) {
    // The window is loaded, but no such control exists in it.
    then([] { (void)read_int_property(gw::kId, 0x16010099, property::kWidth); });
    EXPECT_EQ(play(), -1);
    ASSERT_EQ(sim.boxes.size(), 1u);
    EXPECT_EQ(
        sim.boxes[0].text,
        gbk("运行时出错!\r\n\r\n1375797249, 369164441\r\n\"\"\r\n未找到所指定的窗口组件\r\n"));
}

} // namespace
} // namespace dravelo::testing
