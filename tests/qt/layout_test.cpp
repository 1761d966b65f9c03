// The game window as it is laid out, on the Qt backend. Also run with QT_SCALE_FACTOR=2:
// the rectangles are in Qt's logical pixels and must come out the same.
#include "app/properties.h"
#include "game/hidden_number.h"
#include "tests/qt/qt_game_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <string>

namespace dravelo::testing {
namespace {

namespace gw = game_window;

struct Expected {
    ControlId id{};
    const char* name{};
    Rect rect; // the edit boxes' height is at least the platform's minimum
    const char* text{};
    bool shown{};
};

using Layout = QtGame;
using Bar = QtGame;

QRect qrect(const Rect& rect) {
    return {rect.left, rect.top, rect.width, rect.height};
}

std::string describe(const QRect& rect) {
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
           std::to_string(rect.width()) + "x" + std::to_string(rect.height());
}

TEST_F(Layout, SevenControlsAtTheirPlacesWithTheirTextsFontsAndColours) {
    uptimes = {123456}; // hidden number 56
    const QString instructions = utf8("系统已经藏好一个0-99的数，猜猜这个数是多少吧。");
    wait_until_shown();
    then([&] {
        const std::int32_t edit_height = platform.minimum_edit_height();
        const Expected expected[] = {
            {gw::编辑框1, "编辑框1", {64, 184, 88, std::max(16, edit_height)}, "", false},
            {gw::作弊, "作弊", {176, 184, 56, 16}, "作弊", true},
            {gw::按钮2, "按钮2", {88, 56, 56, 8}, "", true},
            {gw::标签2, "标签2", {48, 48, 40, 24}, "提示：", true},
            {gw::按钮1, "按钮1", {176, 72, 80, 40}, "按钮", true},
            {gw::标签1,
             "标签1",
             {40, 8, 296, 40},
             "系统已经藏好一个0-99的数，猜猜这个数是多少吧。",
             true},
            {gw::猜数, "猜数", {48, 80, 96, std::max(32, edit_height)}, "", true},
        };
        for (const Expected& each : expected) {
            SCOPED_TRACE(each.name);
            QWidget* shown = control(each.id);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->geometry(), qrect(each.rect)) << describe(shown->geometry());
            EXPECT_EQ(platform.outer_rect(handle(each.id)), each.rect);
            EXPECT_EQ(shown->isVisible(), each.shown);
            EXPECT_EQ(read_int_property(gw::kId, each.id, property::kVisible), each.shown ? 1 : 0);
            EXPECT_EQ(shown->accessibleName(), utf8(each.name));
            EXPECT_EQ(shown->accessibleDescription(), utf8(each.text));
            EXPECT_EQ(shown->font(), platform.gui_font());
            EXPECT_LE(shown->fontInfo().pixelSize(), 12);
            QString text;
            if (auto* label = qobject_cast<QLabel*>(shown)) {
                text = label->text();
            } else if (auto* edit = qobject_cast<QLineEdit*>(shown)) {
                text = edit->text();
            } else if (auto* button = qobject_cast<QPushButton*>(shown)) {
                text = button->text();
            }
            EXPECT_EQ(text, utf8(each.text));
        }

        // The instructions fit their label, on one line.
        QWidget* label1 = control(gw::标签1);
        EXPECT_LE(QFontMetrics(label1->font()).horizontalAdvance(instructions), 296);
        // Labels: filled with the 3-D face colour, black text.
        for (const ControlId id : {gw::标签1, gw::标签2}) {
            QWidget* label = control(id);
            const QImage image = label->grab().toImage();
            const QColor face = label->palette().color(QPalette::Button);
            EXPECT_EQ(image.pixelColor(image.width() - 1, 0), face);
            EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), face);
            bool has_black = false;
            for (int y = 0; y < image.height() && !has_black; ++y) {
                for (int x = 0; x < image.width() && !has_black; ++x) {
                    has_black = image.pixelColor(x, y) == QColor(Qt::black);
                }
            }
            EXPECT_TRUE(has_black) << "label text in black";
        }
        // Edit boxes: white inside the sunken edge, whatever the palette.
        const QImage guess = control(gw::猜数)->grab().toImage();
        EXPECT_EQ(guess.pixelColor(guess.width() / 2, 3), QColor(Qt::white));
        EXPECT_EQ(guess.pixelColor(guess.width() - 4, guess.height() - 4), QColor(Qt::white));
        EXPECT_NE(guess.pixelColor(0, 0), QColor(Qt::white)) << "the sunken edge";
        // The window's background is the 3-D face colour too.
        EXPECT_EQ(game_window()->backgroundRole(), QPalette::Button);
        EXPECT_TRUE(game_window()->autoFillBackground());
    });
    then([&] {
        // The window: outer 380 x 250, centred on the primary screen, fixed size, no maximise.
        const QSize screen = QGuiApplication::primaryScreen()->size();
        const Rect centred{(screen.width() - 380) / 2, (screen.height() - 250) / 2, 380, 250};
        EXPECT_EQ(platform.outer_rect(game_window_handle()), centred);
        EXPECT_EQ(game_window()->frameGeometry(), qrect(centred))
            << describe(game_window()->frameGeometry());
        EXPECT_EQ(game_window()->minimumSize(), game_window()->maximumSize());
        EXPECT_EQ(game_window()->windowTitle(), utf8("Dravelo3.0"));
        const Qt::WindowFlags flags = game_window()->windowFlags();
        EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
        EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
        // The program icon, decoded at the two sizes the window shows (in pixels of the image,
        // whatever the scale), opaque at its centre.
        const QIcon icon = game_window()->windowIcon();
        EXPECT_EQ(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32)}));
        for (const int size : {16, 32}) {
            const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
            EXPECT_EQ(image.size(), QSize(size, size));
            EXPECT_EQ(qAlpha(image.pixel(size / 2, size / 2)), 255) << size;
        }
    });
    press(Qt::Key_Escape);
    EXPECT_EQ(play(), 0);
}

TEST_F(Bar, IsAsWideAsTheDrawnNumber) {
    for (const std::uint32_t uptime : {123456U, 99U, 100U, 2147483648U, 57U}) {
        SCOPED_TRACE(uptime);
        const std::int32_t hidden = drawn_width(uptime); // the core's rule
        uptimes = {uptime};
        wait_until_shown();
        then([&] {
            // QT_SCALE_FACTOR=2 in the second CTest entry: two device pixels to a pixel here.
            const int scale = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                  ? qEnvironmentVariableIntValue("QT_SCALE_FACTOR")
                                  : 1;
            EXPECT_EQ(game_window()->devicePixelRatio(), scale);
            EXPECT_EQ(control(gw::按钮2)->width(), hidden);
            EXPECT_EQ(control(gw::按钮2)->height(), 8);
            EXPECT_EQ(platform.outer_rect(handle(gw::按钮2)).width, hidden);
            EXPECT_EQ(read_int_property(gw::kId, gw::按钮2, property::kWidth), hidden);
            EXPECT_TRUE(control(gw::按钮2)->isVisible());
        });
        press(Qt::Key_Escape);
        EXPECT_EQ(play(), 0);
    }
}

TEST_F(Bar, AWidthWrittenReadsBackExactly) {
    uptimes = {1042};
    wait_until_shown();
    then([&] {
        for (const std::int32_t width : {0, 1, 7, 57, 99, 240, 1001, 32627}) {
            write_int_property(gw::kId, gw::按钮2, property::kWidth, width);
            EXPECT_EQ(read_int_property(gw::kId, gw::按钮2, property::kWidth), width);
            EXPECT_EQ(control(gw::按钮2)->geometry(), QRect(88, 56, width, 8));
        }
        write_int_property(gw::kId, gw::按钮2, property::kWidth, -48);
        EXPECT_EQ(read_int_property(gw::kId, gw::按钮2, property::kWidth), 0);
    });
    press(Qt::Key_Escape);
    EXPECT_EQ(play(), 0);
}

} // namespace
} // namespace dravelo::testing
