// The guess box on the Qt backend, as a Win32 edit box behaves: clicks in the bands above and
// below its line of text do nothing, and its selection is not drawn while it has no focus.
#include "tests/qt/qt_game_fixture.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <memory>

namespace dravelo::testing {
namespace {

namespace gw = game_window;

using EditBox = QtGame;

QLineEdit* line_edit(QWidget* widget) {
    return qobject_cast<QLineEdit*>(widget);
}

// Clicks `target` at `at`, in its own coordinates, through its window as the window system does.
void click_at(QWidget* target, QPoint at) {
    QTest::mouseClick(target->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      target->mapTo(target->window(), at));
}

// The pixels of the text line drawn in the selection's colour.
int highlighted_pixels(QWidget* edit_box) {
    const QColor highlight = QApplication::palette().color(QPalette::Active, QPalette::Highlight);
    return pixels_of_colour(edit_box->grab().toImage(), highlight);
}

TEST_F(EditBox, AClickInABandOrOnTheEdgeMovesNoCaretAndTakesNoFocus) {
    struct Case {
        const char* where;
        int x_from_right; // the click's distance from the box's right edge
        int y;            // negative: from the bottom edge
        bool moves;       // whether the click is on the line of text
    };
    const Case cases[] = {
        {"3 px below the top edge", 8, 3, false},   {"3 px above the bottom edge", 8, -4, false},
        {"on the top edge", 8, 0, false},           {"on the right edge", 1, 16, false},
        {"in the middle of the line", 8, 16, true},
    };
    wait_until_shown();
    type("12345");
    press(Qt::Key_Home);
    for (const Case& each : cases) {
        then([&] {
            SCOPED_TRACE(each.where);
            auto* box = line_edit(control(gw::猜数));
            ASSERT_GT(box->height(), 20);
            box->setCursorPosition(0);
            const QPoint at(box->width() - each.x_from_right,
                            each.y >= 0 ? each.y : box->height() + each.y);
            click_at(box, at);
            EXPECT_EQ(box->cursorPosition(), each.moves ? 5 : 0);
            EXPECT_EQ(QApplication::focusWidget(), box);

            // The same click while another control has the focus.
            control(gw::按钮1)->setFocus();
            box->setCursorPosition(0);
            click_at(box, at);
            EXPECT_EQ(QApplication::focusWidget(), each.moves ? box : control(gw::按钮1));
            EXPECT_EQ(box->cursorPosition(), each.moves ? 5 : 0);
            box->setFocus();
        });
    }
    then([&] { EXPECT_EQ(line_edit(control(gw::猜数))->text(), QStringLiteral("12345")); });
    press(Qt::Key_Escape);
    EXPECT_EQ(play(), 0);
}

TEST_F(EditBox, ASelectionIsNotDrawnWhileTheBoxHasNoFocusAndComesBackWithIt) {
    auto other = std::make_unique<QWidget>();
    wait_until_shown();
    type("12345");
    press(Qt::Key_Home, Qt::ShiftModifier);
    then([&] {
        auto* box = line_edit(control(gw::猜数));
        EXPECT_EQ(box->selectedText(), QStringLiteral("12345"));
        EXPECT_GT(highlighted_pixels(box), 0) << "the selection is drawn while the box has focus";
        other->setGeometry(0, 0, 100, 100);
        other->show();
        other->windowHandle()->requestActivate();
    });
    when("another window active", [&] { return QApplication::activeWindow() == other.get(); });
    then([&] {
        auto* box = line_edit(control(gw::猜数));
        EXPECT_EQ(highlighted_pixels(box), 0) << "a selection drawn without the focus";
        EXPECT_EQ(box->selectedText(), QStringLiteral("12345"))
            << "kept for when the focus comes back";
        game_window()->windowHandle()->requestActivate();
    });
    when("the game window active again", [&] {
        return QApplication::activeWindow() == game_window() &&
               QApplication::focusWidget() == control(gw::猜数);
    });
    then([&] {
        auto* box = line_edit(control(gw::猜数));
        EXPECT_EQ(box->selectedText(), QStringLiteral("12345"));
        EXPECT_GT(highlighted_pixels(box), 0);
        // Tab away and back: the selection is kept, unseen meanwhile, and shown again.
    });
    press(Qt::Key_Tab);
    then([&] {
        EXPECT_EQ(highlighted_pixels(control(gw::猜数)), 0);
        EXPECT_EQ(line_edit(control(gw::猜数))->selectedText(), QStringLiteral("12345"));
    });
    press(Qt::Key_Tab, Qt::ShiftModifier);
    then([&] { EXPECT_GT(highlighted_pixels(control(gw::猜数)), 0); });
    press(Qt::Key_Escape);
    EXPECT_EQ(play(), 0);
}

} // namespace
} // namespace dravelo::testing
