// The game window as it is laid out, on the Qt backend. Also run with QT_SCALE_FACTOR=2:
// the rectangles are in Qt's logical pixels and must come out the same.
#include "app/properties.h"
#include "game/hidden_number.h"
#include "platform/classic_window.h"
#include "tests/qt/qt_game_fixture.h"
#include "tests/support/gbk.h"
#include "tests/support/window_table.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QString>
#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace dravelo::testing {
namespace {

namespace gw = game_window;

using Layout = QtGame;
using Bar = QtGame;

QRect qrect(const Rect& rect) {
    return {rect.left, rect.top, rect.width, rect.height};
}

// A text of the table as the player reads it; converted by the system, not by the backend.
QString readable(const char* gbk_text) {
    return QString::fromStdString(utf8(gbk_text));
}

std::string describe(const QRect& rect) {
    return std::to_string(rect.x()) + "," + std::to_string(rect.y()) + " " +
           std::to_string(rect.width()) + "x" + std::to_string(rect.height());
}

TEST_F(Layout, SevenControlsAtTheirPlacesWithTheirTextsFontsAndColours) {
    const std::uint32_t uptime = 123456;
    uptimes = {uptime};
    wait_until_shown();
    then([&] {
        for (const Entry& entry : game_window_controls()) {
            const QString name = readable(entry.name);
            SCOPED_TRACE(name.toStdString());
            // Where the core asks: an edit box at least the platform's line high, the bar as
            // wide as the number drawn.
            Rect asked = entry.rect;
            if (entry.kind == ControlKind::edit_box) {
                asked.height = std::max(asked.height, platform.minimum_edit_height());
            }
            if (entry.id == gw::按钮2) {
                asked.width = drawn_width(uptime);
            }
            const bool asked_shown = (entry.flags & kVisibleFlag) != 0;
            QWidget* shown = control(entry.id);
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->geometry(), qrect(asked)) << describe(shown->geometry());
            EXPECT_EQ(platform.outer_rect(handle(entry.id)), asked);
            EXPECT_EQ(shown->isVisible(), asked_shown);
            EXPECT_EQ(read_int_property(gw::kId, entry.id, property::kVisible),
                      asked_shown ? 1 : 0);
            EXPECT_EQ(shown->objectName(), name) << "the control's name identifies it";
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
            EXPECT_EQ(text, readable(entry.text));
        }
        // As drawn: every control within the window's client area, none over another.
        const QRect client = game_window()->rect();
        for (const Entry& entry : game_window_controls()) {
            const QRect drawn = control(entry.id)->geometry();
            EXPECT_TRUE(drawn.left() >= client.left() && drawn.top() >= client.top() &&
                        drawn.x() + drawn.width() <= client.width() &&
                        drawn.y() + drawn.height() <= client.height())
                << readable(entry.name).toStdString() << " at " << describe(drawn)
                << ", out of the client area " << describe(client);
            for (const Entry& other : game_window_controls()) {
                EXPECT_TRUE(other.id == entry.id ||
                            !drawn.intersects(control(other.id)->geometry()))
                    << readable(entry.name).toStdString() << " at " << describe(drawn)
                    << " overlaps " << readable(other.name).toStdString() << " at "
                    << describe(control(other.id)->geometry());
            }
        }

        // The instructions fit their label, on one line.
        const Entry& instructions = game_window_control(gw::标签1);
        EXPECT_LE(
            QFontMetrics(control(gw::标签1)->font()).horizontalAdvance(readable(instructions.text)),
            instructions.rect.width);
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
        // The window: its outer size, centred on the primary screen, fixed size, no maximise.
        const QSize screen = QGuiApplication::primaryScreen()->size();
        const Rect centred{(screen.width() - gw::kOuterWidth) / 2,
                           (screen.height() - gw::kOuterHeight) / 2, gw::kOuterWidth,
                           gw::kOuterHeight};
        EXPECT_EQ(platform.outer_rect(game_window_handle()), centred);
        EXPECT_EQ(game_window()->frameGeometry(), qrect(centred))
            << describe(game_window()->frameGeometry());
        EXPECT_EQ(game_window()->minimumSize(), game_window()->maximumSize());
        EXPECT_EQ(game_window()->windowTitle(), readable(game_window_entry().text));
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

// What a screen reader says for each control is what Windows' accessibility gives: a button its
// caption (none for the caption-less bar), a label its text, an edit box the text of the label
// directly above it in the window's stacking (the instructions for the guess box; none above the
// cheat box); no description repeats a name or a value. The window is a frame named by its title.
TEST_F(Layout, ScreenReadersNameEachControlAsWindowsDoes) {
    wait_until_shown();
    then([&] {
        const QString instructions = readable(game_window_control(gw::标签1).text);
        const struct {
            ControlId id;
            QAccessible::Role role;
            QString name;
        } expected[] = {
            {gw::编辑框1, QAccessible::EditableText, ""},
            {gw::作弊, QAccessible::Button, readable(game_window_control(gw::作弊).text)},
            {gw::按钮2, QAccessible::Button, ""},
            {gw::标签2, QAccessible::StaticText, readable(game_window_control(gw::标签2).text)},
            {gw::按钮1, QAccessible::Button, readable(game_window_control(gw::按钮1).text)},
            {gw::标签1, QAccessible::StaticText, instructions},
            {gw::猜数, QAccessible::EditableText, instructions},
        };
        for (const auto& each : expected) {
            const QAccessibleInterface* shown =
                QAccessible::queryAccessibleInterface(control(each.id));
            ASSERT_NE(shown, nullptr);
            SCOPED_TRACE(control(each.id)->objectName().toStdString());
            EXPECT_EQ(shown->role(), each.role);
            EXPECT_EQ(shown->text(QAccessible::Name), each.name);
            EXPECT_EQ(shown->text(QAccessible::Description), QString());
        }
        const QAccessibleInterface* window = QAccessible::queryAccessibleInterface(game_window());
        EXPECT_EQ(window->role(), QAccessible::Window);
        EXPECT_EQ(window->text(QAccessible::Name), readable(game_window_entry().text));
        // A label's text, and so the name of the box it names, kept current.
        platform.set_text(handle(gw::标签1), "12");
        EXPECT_EQ(QAccessible::queryAccessibleInterface(control(gw::猜数))->text(QAccessible::Name),
                  QStringLiteral("12"));
    });
    press(Qt::Key_Escape);
    EXPECT_EQ(play(), 0);
}

// A dark desktop theme (a GTK dark theme's colours, as its platform theme hands them to Qt),
// chosen while the game runs: the labels' texts turn to the palette's button-text colour, readable
// on the dark face; back in the usual palette, every pixel of the labels is as it was.
TEST_F(Layout, LabelTextsReadInADarkPaletteAndTheUsualOneComesBackUnchanged) {
    const QPalette usual = QApplication::palette();
    QPalette dark = usual;
    const QColor dark_face(0x35, 0x35, 0x35);
    const QColor light_text(0xEE, 0xEE, 0xEC);
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button}) {
        dark.setColor(role, dark_face);
    }
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
        dark.setColor(role, light_text);
    }
    const std::array labels{gw::标签1, gw::标签2};
    std::array<QImage, 2> before;
    wait_until_shown();
    then([&] {
        for (std::size_t at = 0; at < labels.size(); ++at) {
            before.at(at) = control(labels.at(at))->grab().toImage();
            EXPECT_GT(pixels_of_colour(before.at(at), Qt::black), 0)
                << "black text in the usual palette";
        }
        QApplication::setPalette(dark);
    });
    then([&] {
        for (const ControlId id : labels) {
            const QImage image = control(id)->grab().toImage();
            EXPECT_EQ(image.pixelColor(image.width() - 1, 0), dark_face);
            EXPECT_GT(pixels_of_colour(image, light_text), 0)
                << "the text in the palette's ButtonText";
            EXPECT_EQ(pixels_of_colour(image, Qt::black), 0) << "black text on the dark face";
        }
        QApplication::setPalette(usual);
    });
    then([&] {
        for (std::size_t at = 0; at < labels.size(); ++at) {
            EXPECT_EQ(control(labels.at(at))->grab().toImage(), before.at(at))
                << "the label's pixels in the usual palette again";
        }
    });
    press(Qt::Key_Escape);
    const int code = play();
    QApplication::setPalette(usual); // whatever happened
    EXPECT_EQ(code, 0);
}

// A desktop's colour scheme as its platform theme hands it to Qt, the same in every colour group.
struct Scheme {
    const char* name = nullptr;
    QColor face; // Button, and Window
    QColor text; // ButtonText, WindowText and Text
    QColor base;
    QColor light;
    QColor midlight;
    QColor dark;
    QColor mid;
    QColor shadow;
    QColor highlight;

    [[nodiscard]] QPalette palette() const {
        QPalette colours;
        for (const QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const auto set = [&](QPalette::ColorRole role, const QColor& colour) {
                colours.setColor(group, role, colour);
            };
            set(QPalette::Window, face);
            set(QPalette::Button, face);
            set(QPalette::WindowText, text);
            set(QPalette::ButtonText, text);
            set(QPalette::Text, text);
            set(QPalette::Base, base);
            set(QPalette::Light, light);
            set(QPalette::Midlight, midlight);
            set(QPalette::Dark, dark);
            set(QPalette::Mid, mid);
            set(QPalette::Shadow, shadow);
            set(QPalette::Highlight, highlight);
            set(QPalette::HighlightedText, base);
        }
        return colours;
    }
};

classic::Colour colour_of(const QColor& colour) {
    return {static_cast<std::uint8_t>(colour.red()), static_cast<std::uint8_t>(colour.green()),
            static_cast<std::uint8_t>(colour.blue())};
}

// How many pixels of two images of one size differ; all of them when the sizes differ.
qsizetype pixels_differing(const QImage& one, const QImage& other) {
    if (one.size() != other.size()) {
        return qsizetype{one.width()} * one.height();
    }
    qsizetype count = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            count += one.pixelColor(x, y) != other.pixelColor(x, y) ? 1 : 0;
        }
    }
    return count;
}

struct Edge {
    const char* side = nullptr;
    double contrast = 1.0;
};

// Where `control` ends for the eye in `window` (a grab of the whole window): at the middle of each
// side, going in from just outside, the first point that is not the face; its contrast with the
// face. Nothing there but the face counts as 1:1.
std::vector<Edge> edge_contrasts(const QImage& window, const QWidget& control, const QColor& face) {
    const qreal scale = window.devicePixelRatio();
    const QRect inside(QPoint(qRound(control.x() * scale), qRound(control.y() * scale)),
                       QSize(qRound(control.width() * scale), qRound(control.height() * scale)));
    const QPoint middle = inside.center();
    struct Way {
        const char* side = nullptr;
        QPoint from;
        QPoint step;
        int length = 0;
    };
    const Way ways[] = {
        {"top", {middle.x(), inside.top() - 2}, {0, 1}, inside.height() / 2 + 2},
        {"bottom", {middle.x(), inside.bottom() + 2}, {0, -1}, inside.height() / 2 + 2},
        {"left", {inside.left() - 2, middle.y()}, {1, 0}, inside.width() / 2 + 2},
        {"right", {inside.right() + 2, middle.y()}, {-1, 0}, inside.width() / 2 + 2},
    };
    std::vector<Edge> contrasts;
    for (const Way& way : ways) {
        double contrast = 1.0;
        for (int i = 0; i < way.length; ++i) {
            const QColor point = window.pixelColor(way.from + way.step * i);
            if (point != face) {
                contrast = classic::contrast_ratio(colour_of(point), colour_of(face));
                break;
            }
        }
        contrasts.push_back({way.side, contrast});
    }
    return contrasts;
}

// The bar is the game's only hint and is seen by its edge alone: in a high-contrast black scheme
// and in a dark one, the edges of the bar and of the buttons show against the face at 3:1 at least,
// the focused bar's too, while the edit boxes stay white. The usual scheme draws the bar exactly
// as the style draws a push button, and coming back to it brings every pixel back.
TEST_F(Layout, ButtonEdgesShowInEveryScheme) {
    const QPalette usual = QApplication::palette();
    const Scheme schemes[] = {
        {"high-contrast black", Qt::black, Qt::white, Qt::black, Qt::white,
         QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80), Qt::white,
         QColor(0x1A, 0xEB, 0xFF)},
        {"a dark desktop theme", QColor(0x32, 0x32, 0x32), QColor(0xEE, 0xEE, 0xEC),
         QColor(0x2D, 0x2D, 0x2D), QColor(0x45, 0x45, 0x45), QColor(0x3C, 0x3C, 0x3C),
         QColor(0x28, 0x28, 0x28), QColor(0x2D, 0x2D, 0x2D), Qt::black, QColor(0x15, 0x53, 0x9E)},
    };
    const std::array buttons{gw::按钮2, gw::按钮1, gw::作弊};
    QImage before;
    uptimes = {57};
    wait_until_shown();
    then([&] {
        before = game_window()->grab().toImage();
        // The style's own push button of the bar's size, in the same place.
        QPushButton plain(game_window());
        plain.setAutoDefault(false);
        plain.setGeometry(control(gw::按钮2)->geometry());
        plain.show();
        EXPECT_EQ(pixels_differing(control(gw::按钮2)->grab().toImage(), plain.grab().toImage()), 0)
            << "the bar as the style draws a push button";
    });
    for (const Scheme& scheme : schemes) {
        then([&] { QApplication::setPalette(scheme.palette()); });
        for (const bool bar_focused : {false, true}) {
            then([&, bar_focused] {
                SCOPED_TRACE(std::string(scheme.name) + (bar_focused ? ", the bar focused" : ""));
                if (bar_focused) {
                    control(gw::按钮2)->setFocus(Qt::TabFocusReason);
                }
                const QImage window = game_window()->grab().toImage();
                for (const ControlId id : buttons) {
                    for (const Edge& edge : edge_contrasts(window, *control(id), scheme.face)) {
                        EXPECT_GE(edge.contrast, classic::kVisibleEdgeContrast)
                            << readable(game_window_control(id).name).toStdString() << "'s "
                            << edge.side << " edge";
                    }
                }
                const QImage guess = control(gw::猜数)->grab().toImage();
                EXPECT_EQ(guess.pixelColor(guess.width() / 2, guess.height() - 4),
                          QColor(Qt::white));
            });
        }
        then([&] { control(gw::猜数)->setFocus(Qt::TabFocusReason); });
    }
    then([&] { QApplication::setPalette(usual); });
    then([&] {
        EXPECT_EQ(pixels_differing(game_window()->grab().toImage(), before), 0)
            << "the usual scheme's pixels again";
    });
    press(Qt::Key_Escape);
    const int code = play();
    QApplication::setPalette(usual); // whatever happened
    EXPECT_EQ(code, 0);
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
            EXPECT_EQ(control(gw::按钮2)->height(), game_window_control(gw::按钮2).rect.height);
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
        Rect bar = game_window_control(gw::按钮2).rect;
        for (const std::int32_t width : {0, 1, 7, 57, 99, 240, 1001, 32627}) {
            write_int_property(gw::kId, gw::按钮2, property::kWidth, width);
            EXPECT_EQ(read_int_property(gw::kId, gw::按钮2, property::kWidth), width);
            bar.width = width;
            EXPECT_EQ(control(gw::按钮2)->geometry(), qrect(bar));
        }
        write_int_property(gw::kId, gw::按钮2, property::kWidth, -48);
        EXPECT_EQ(read_int_property(gw::kId, gw::按钮2, property::kWidth), 0);
    });
    press(Qt::Key_Escape);
    EXPECT_EQ(play(), 0);
}

} // namespace
} // namespace dravelo::testing
