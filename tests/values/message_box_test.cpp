#include "tests/support/gbk.h"
#include "values/message_box.h"

#include <gtest/gtest.h>
#include <string>

namespace dravelo {
namespace {

using testing::gbk;

// What the window system was asked to show, and what it answers.
struct SystemBox {
    std::uintptr_t owner = 0;
    std::string text;
    std::string caption;
    std::uint32_t style = 0;
};
SystemBox last_box;
std::int32_t next_result = 1;

std::int32_t record_box(std::uintptr_t owner, const char* text, const char* caption,
                        std::uint32_t style) {
    last_box = {owner, text, caption, style};
    return next_result;
}

class MessageBox : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = set_message_box_call(record_box);
        last_box = {};
        next_result = 1;
    }
    void TearDown() override { set_message_box_call(previous_); }

  private:
    MessageBoxCall previous_ = nullptr;
};

TEST_F(MessageBox, GameCallShowsTheTextUnderTheDefaultCaptionTaskModal) {
    const std::string text = gbk("大了,不是：50");
    EXPECT_EQ(message_box(text.c_str(), 0), 0);
    EXPECT_EQ(last_box.text, text);
    EXPECT_EQ(last_box.caption, "\xD0\xC5\xCF\xA2\xA3\xBA"); // 信息： in GBK
    EXPECT_EQ(last_box.style, 0x2000u);
    EXPECT_EQ(last_box.owner, 0u);
}

TEST_F(MessageBox, TitleOwnerAndAbsentMessage) {
    message_box(nullptr, 0, "Title", std::uintptr_t{0x1234});
    EXPECT_EQ(last_box.text, "");
    EXPECT_EQ(last_box.caption, "Title");
    EXPECT_EQ(last_box.owner, 0x1234u);

    message_box("x", 0, "");
    EXPECT_EQ(last_box.caption, "") << "an empty title is a title, not an omitted one";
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
    for (const auto& c : cases) {
        message_box("x", c.button_code);
        EXPECT_EQ(last_box.style, c.style) << "button code 0x" << std::hex << c.button_code;
    }
}

TEST_F(MessageBox, ResultMapsToTheButtonIndex) {
    const struct {
        std::int32_t platform_result;
        int index;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 3},  {5, 4}, {6, 5},
                 {7, 6}, {0, 0}, {8, 0}, {-1, 0}, {11, 0}};
    for (const auto& c : cases) {
        next_result = c.platform_result;
        EXPECT_EQ(message_box("x", 0), c.index) << "platform result " << c.platform_result;
    }
}

TEST(MessageBoxWithoutWindowSystem, ReportsAsAFailedBox) {
    const MessageBoxCall previous = set_message_box_call(nullptr);
    EXPECT_EQ(message_box("x", 0), 0);
    set_message_box_call(previous);
}

} // namespace
} // namespace dravelo
