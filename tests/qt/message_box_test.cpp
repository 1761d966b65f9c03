// The backend's message box on its own, called as the core calls it: how it looks and what it shows
// (which button closes it, and a quit under it, are the seam suite's, tests/seam).
#include "platform/qt/gbk_codec.h"
#include "platform/qt/qt_platform.h"
#include "tests/qt/player_input.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// What a box's label draws (dark on light), read from a grab of it: its lines of text (bands of
// rows with ink in them, from the top), and in each band the runs of columns with ink, from the
// left; a glyph of a digit, or a dot, is one run.
struct Drawn {
    static constexpr int kInk = 64;

    struct Run {
        int left;
        int right;
        bool low; // all its ink in the lower half of its band
    };
    std::vector<std::vector<Run>> bands;
    bool ink_on_right_edge = false;

    explicit Drawn(const QImage& image) {
        // The background is the colour of most pixels.
        std::map<QRgb, int> counts;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                ++counts[image.pixel(x, y)];
            }
        }
        const QRgb background =
            std::max_element(counts.begin(), counts.end(), [](const auto& one, const auto& other) {
                return one.second < other.second;
            })->first;
        // Ink is clearly darker than the background: the faint edge of a glyph's smoothing, where
        // two glyphs may touch, is not.
        const auto ink = [&](int x, int y) {
            return qGray(image.pixel(x, y)) < qGray(background) - kInk;
        };
        for (int y = 0; y < image.height(); ++y) {
            ink_on_right_edge = ink_on_right_edge || ink(image.width() - 1, y);
        }
        int y = 0;
        while (y < image.height()) {
            const auto row_has_ink = [&](int row) {
                for (int x = 0; x < image.width(); ++x) {
                    if (ink(x, row)) {
                        return true;
                    }
                }
                return false;
            };
            if (!row_has_ink(y)) {
                ++y;
                continue;
            }
            const int top = y;
            while (y < image.height() && row_has_ink(y)) {
                ++y;
            }
            const int middle = top + (y - top) / 2;
            std::vector<Run> runs;
            for (int x = 0; x < image.width(); ++x) {
                bool column_ink = false;
                bool high = false;
                for (int row = top; row < y; ++row) {
                    column_ink = column_ink || ink(x, row);
                    high = high || (ink(x, row) && row < middle);
                }
                if (!column_ink) {
                    continue;
                }
                if (runs.empty() || runs.back().right != x - 1) {
                    runs.push_back({x, x, true});
                }
                runs.back().right = x;
                runs.back().low = runs.back().low && !high;
            }
            bands.push_back(runs);
        }
    }

    // The last band ends with three low dots: "…".
    [[nodiscard]] bool ends_with_ellipsis() const {
        if (bands.empty() || bands.back().size() < 4) {
            return false;
        }
        const std::vector<Run>& last = bands.back();
        return std::all_of(last.end() - 3, last.end(),
                           [](const Run& dot) { return dot.low && dot.right - dot.left <= 2; });
    }

    // The runs of every band but the first.
    [[nodiscard]] std::size_t runs_after_first_band() const {
        std::size_t count = 0;
        for (std::size_t i = 1; i < bands.size(); ++i) {
            count += bands[i].size();
        }
        return count;
    }
};

// The label that shows a box's text.
QLabel* text_label(const QMessageBox& box) {
    for (QLabel* each : box.findChildren<QLabel*>()) {
        if (!box.text().isEmpty() && each->text() == box.text()) {
            return each;
        }
    }
    return nullptr;
}

// The game's guesses are at most 32767 characters, but the backend takes any message: a
// mebibyte shows its first 400 characters and "…" at once, the box fits the screen, and the
// whole message is the box's accessible description. What the box draws shows where the message
// was cut: a word wider than the box (a long guess) is broken where the box's edge would have cut
// it, so that every character laid out is drawn whole, and the last thing drawn is the "…".
TEST_F(BoxTest, AMessageTooLongForTheScreenShowsItsBeginningAndWhereItIsCut) {
    const QString too_big = utf8("大了,不是：");
    const struct {
        const char* what;
        QString message;
        qsizetype shown;  // characters before the "…"; all of them if none
        qsizetype digits; // the digits drawn after the first line; -1 for a text of no digits
    } cases[] = {
        {"the longest guess", too_big + QString(32767, u'7'), 400, 400 - 6},
        {"a mebibyte", too_big + QString(1 << 20, u'7'), 400, 400 - 6},
        {"a guess wider than the box, whole", too_big + QString(150, u'7'), 156, 150},
        {"thirteen lines", QStringLiteral("猜猜这个数是多少吧\n").repeated(12) + u'x', 12 * 10 - 1,
         -1},
    };
    for (const auto& each : cases) {
        answer_when_shown(context, [&each](QMessageBox& box) {
            SCOPED_TRACE(each.what);
            const bool cut = each.shown < each.message.size();
            const QString expected =
                cut ? each.message.left(each.shown) + QChar(0x2026) : each.message;
            // The box's own line breaks aside, the text is the beginning of the message.
            EXPECT_TRUE(QString(box.text()).remove(QChar::LineSeparator) == expected);
            EXPECT_TRUE(box.accessibleDescription() == (cut ? each.message : QString()));
            EXPECT_LE(box.frameGeometry().height(), box.screen()->availableGeometry().height());
            QLabel* label = text_label(box);
            ASSERT_NE(label, nullptr);
            const Drawn drawn(label->grab().toImage());
            EXPECT_FALSE(drawn.ink_on_right_edge) << "a character cut at the box's edge";
            EXPECT_EQ(drawn.ends_with_ellipsis(), cut);
            if (each.digits >= 0) {
                EXPECT_EQ(drawn.runs_after_first_band(),
                          static_cast<std::size_t>(each.digits) + (cut ? 3 : 0))
                    << "every digit drawn whole, and the three dots of the ellipsis";
            }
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
