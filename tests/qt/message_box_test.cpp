// The backend's message box on its own, called as the core calls it: how it looks and what it shows
// (which button closes it, and a quit under it, are the seam suite's, tests/seam).
#include "platform/qt/gbk_codec.h"
#include "platform/qt/qt_platform.h"
#include "tests/qt/player_input.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace dravelo::testing {
namespace {

using scenarios::BoxAnswer;

// Waits for the first visible message box and hands it to `answer`.
void answer_when_shown(QObject& context, const std::function<void(QMessageBox&)>& answer) {
    QTimer::singleShot(5, &context, [&context, answer] {
        for (QWidget* each : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(each);
            if (box != nullptr && box->isVisible()) {
                answer(*box);
                return;
            }
        }
        answer_when_shown(context, answer);
    });
}

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

class BoxTest : public ::testing::Test {
  protected:
    BoxResult show(const char* text_utf8, const char* caption_utf8, std::uint32_t style) {
        const std::string text = qt::to_gbk(utf8(text_utf8));
        const std::string caption = qt::to_gbk(utf8(caption_utf8));
        return platform.message_box(SystemWindow::none, text.c_str(), caption.c_str(), style);
    }

    QObject context;
    qt::QtPlatform platform;
};

TEST_F(BoxTest, TheGameBoxIsApplicationModalWithOneOkAndNoIcon) {
    bool checked = false;
    answer_when_shown(context, [&](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), utf8("信息："));
        EXPECT_EQ(box.text(), utf8("大了,不是：50"));
        EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box.windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(QApplication::activeModalWidget(), &box);
        ASSERT_EQ(box.buttons().size(), 1);
        EXPECT_EQ(box.buttons().front()->text(), utf8("确定"));
        checked = true;
        close_box(box, BoxAnswer::ok);
    });
    EXPECT_EQ(show("大了,不是：50", "信息：", 0x2000), BoxResult::ok);
    EXPECT_TRUE(checked);
}

TEST_F(BoxTest, TheFatalErrorBoxHasTheStopIconAndBlocksNoWindow) {
    answer_when_shown(context, [](QMessageBox& box) {
        EXPECT_EQ(box.windowTitle(), utf8("错误"));
        EXPECT_EQ(box.text(), utf8("运行时出错!\n\n错误信息：载入启动窗口失败\n"));
        EXPECT_EQ(box.icon(), QMessageBox::Critical);
        EXPECT_EQ(box.windowModality(), Qt::NonModal);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        close_box(box, BoxAnswer::enter);
    });
    EXPECT_EQ(show("运行时出错!\r\n\r\n错误信息：载入启动窗口失败\r\n", "错误", 0x10),
              BoxResult::ok);
}

// The game's guesses are at most 32767 characters, but the backend takes any message: a
// mebibyte shows its first 400 characters and "…" at once, the box fits the screen, and the
// whole message is the box's accessible description.
TEST_F(BoxTest, AMessageTooLongForTheScreenShowsItsBeginning) {
    const struct {
        const char* what;
        QString message;
        qsizetype shown; // characters before the "…"
    } cases[] = {
        {"a mebibyte", utf8("大了,不是：") + QString(1 << 20, u'7'), 400},
        {"thirteen lines", QStringLiteral("猜猜这个数是多少吧\n").repeated(12) + u'x', 12 * 10 - 1},
    };
    for (const auto& each : cases) {
        answer_when_shown(context, [&each](QMessageBox& box) {
            EXPECT_TRUE(box.text() == each.message.left(each.shown) + QChar(0x2026)) << each.what;
            EXPECT_TRUE(box.accessibleDescription() == each.message) << each.what;
            EXPECT_LE(box.frameGeometry().height(), box.screen()->availableGeometry().height())
                << each.what;
            close_box(box, BoxAnswer::enter);
        });
        const std::string bytes = qt::to_gbk(each.message);
        EXPECT_EQ(platform.message_box(SystemWindow::none, bytes.c_str(), "", 0x2000),
                  BoxResult::ok);
    }
}

// The core's texts end at a whole character; one that did not would show U+FFFD for its lone
// lead byte and keep the rest.
TEST_F(BoxTest, ALoneLeadByteShowsAsAReplacementCharacter) {
    answer_when_shown(context, [](QMessageBox& box) {
        EXPECT_EQ(box.text(), utf8("大了,不是：12\uFFFD"));
        close_box(box, BoxAnswer::ok);
    });
    const std::string cut = qt::to_gbk(utf8("大了,不是：12")) + "\x81";
    EXPECT_EQ(platform.message_box(SystemWindow::none, cut.c_str(), "", 0x2000), BoxResult::ok);
}

} // namespace
} // namespace dravelo::testing
