// The game's texts drawn with real glyphs, whatever fonts the system has. ctest runs these with the
// system's fonts (qt_game) and with a fontconfig that knows DejaVu's fonts only
// (qt_game_no_cjk_font), where only the program's own glyphs have the game's characters
// (platform/qt/own_glyphs.h).
#include "platform/qt/own_glyphs.h"
#include "tests/qt/qt_game_fixture.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <array>
#include <initializer_list>
#include <memory>

namespace dravelo::testing {
namespace {

namespace gw = game_window;

using Glyphs = QtGame;

// Whether fontconfig itself knows a font for Simplified Chinese.
bool fontconfig_has_simplified_chinese() {
    QProcess list;
    list.start(QStringLiteral("fc-list"),
               {QStringLiteral(":lang=zh-cn"), QStringLiteral("family")});
    EXPECT_TRUE(list.waitForFinished()) << "fc-list did not run";
    return !list.readAllStandardOutput().trimmed().isEmpty();
}

// `widget` as it would be drawn with its font's own glyphs alone: a character that the font lacks
// is its missing-glyph box.
QImage grab_with_its_font_alone(QWidget& widget) {
    const QFont font = widget.font();
    QFont alone = font;
    alone.setStyleStrategy(QFont::NoFontMerging);
    widget.setFont(alone);
    const QImage image = widget.grab().toImage();
    widget.setFont(font);
    return image;
}

// The first column of `image` with anything but the background (its top left pixel).
int first_drawn_column(const QImage& image) {
    const QRgb background = image.pixel(0, 0);
    for (int x = 0; x < image.width(); ++x) {
        for (int y = 0; y < image.height(); ++y) {
            if (image.pixel(x, y) != background) {
                return x;
            }
        }
    }
    return image.width();
}

// The part of `image`, a line of text beginning with `characters` in `font`, where those are
// drawn: from the first column drawn, as wide as they are.
QImage leading(const QImage& image, const QFont& font, const QString& characters) {
    return image.copy(first_drawn_column(image), 0,
                      QFontMetrics(font).horizontalAdvance(characters), image.height());
}

TEST(OwnGlyphs, RegisteredWhereFontconfigHasNoFontForSimplifiedChinese) {
    EXPECT_EQ(qt::provide_own_glyphs(), !fontconfig_has_simplified_chinese());
}

TEST_F(Glyphs, TheWindowAndItsBoxesDrawEveryCharacter) {
    uptimes = {1042}; // 42
    wait_until_shown();
    then([&] {
        for (const ControlId id : {gw::标签1, gw::标签2, gw::按钮1, gw::作弊}) {
            QWidget* shown = control(id);
            ASSERT_NE(shown, nullptr);
            EXPECT_TRUE(shown->grab().toImage() != grab_with_its_font_alone(*shown))
                << shown->objectName().toStdString() << " shows missing-glyph boxes";
        }
    });
    // What the box says first: too big, then too small; each as it is drawn and with the font's
    // own glyphs alone.
    auto told = std::make_shared<std::array<QImage, 4>>();
    const auto read_box = [this, told](std::size_t at) {
        when(
            "a message box", [] { return open_box() != nullptr && open_box()->isVisible(); },
            [told, at] {
                auto* text = open_box()->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                ASSERT_NE(text, nullptr);
                const QString first = text->text().left(2);
                told->at(at) = leading(text->grab().toImage(), text->font(), first);
                told->at(at + 1) = leading(grab_with_its_font_alone(*text), text->font(), first);
                auto* ok = open_box()->findChild<QPushButton*>();
                ASSERT_NE(ok, nullptr);
                EXPECT_TRUE(ok->grab().toImage() != grab_with_its_font_alone(*ok))
                    << "the box's button shows missing-glyph boxes";
            });
    };
    type("50");
    click(gw::按钮1);
    read_box(0);
    answer_box(utf8("大了,不是：50"));
    click(gw::猜数);
    type("7");
    click(gw::按钮1);
    read_box(2);
    answer_box(utf8("小了,不是：7"));
    then([told] {
        const auto& [too_big, too_big_boxes, too_small, too_small_boxes] = *told;
        EXPECT_TRUE(too_big != too_small) << "大了 and 小了 look the same";
        EXPECT_TRUE(too_big != too_big_boxes) << "大了 is drawn as missing-glyph boxes";
        EXPECT_TRUE(too_small != too_small_boxes) << "小了 is drawn as missing-glyph boxes";
    });
    press(Qt::Key_Escape);
    EXPECT_EQ(play(), 0);
}

} // namespace
} // namespace dravelo::testing
