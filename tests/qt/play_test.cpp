// Playing the game on the Qt backend: guesses, the cheat toggle, the keyboard. Ending the game by
// Esc, Alt+F4 or the close box is played by the scenario files (tests/scenarios/games), as on
// every backend.
#include "app/properties.h"
#include "platform/qt/gbk_codec.h"
#include "tests/qt/qt_game_fixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWindow>
#include <string>

namespace dravelo::testing {
namespace {

namespace gw = game_window;

using Play = QtGame;
using scenarios::BoxAnswer;

QString content(QWidget* edit_box) {
    return static_cast<QLineEdit*>(edit_box)->text();
}

TEST_F(Play, AWrongGuessThenACorrectOneThenANewNumber) {
    uptimes = {1042, 2081}; // 42 at the start, 81 after the correct guess
    wait_until_shown();
    expect_focus(gw::猜数);
    type("50");
    then([&] {
        EXPECT_EQ(content(control(gw::猜数)), QStringLiteral("50"));
        EXPECT_EQ(platform.text_length(handle(gw::猜数)), 2u);
    });
    click(gw::按钮1);
    when("the first box", [] { return open_box() != nullptr && open_box()->isVisible(); });
    then([&] {
        // The game window takes no input while the box is open: neither a click nor a key.
        const QWidget* guess_button = control(gw::按钮1);
        QWindow* window = game_window()->windowHandle();
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          guess_button->mapTo(game_window(), guess_button->rect().center()));
        QTest::keyClick(window, 'x');
        EXPECT_EQ(content(control(gw::猜数)), QStringLiteral("50"));
        EXPECT_TRUE(QApplication::activeModalWidget() == open_box());
    });
    answer_box(utf8("大了,不是：50"));
    then([&] {
        EXPECT_EQ(content(control(gw::猜数)), QString());
        EXPECT_EQ(control(gw::按钮2)->width(), 42);
    });
    // The focus goes back to the control that had it when the box took the activation.
    expect_focus(gw::按钮1);

    click(gw::猜数);
    type("7");
    click(gw::按钮1);
    answer_box(utf8("小了,不是：7"), BoxAnswer::escape);
    expect_focus(gw::按钮1);

    click(gw::猜数);
    type("42");
    click(gw::按钮1);
    answer_box(utf8("正确，就是：42"), BoxAnswer::enter, true);
    answer_box(utf8("按确定重新获取藏数"), BoxAnswer::space);
    then([&] {
        EXPECT_EQ(content(control(gw::猜数)), QString());
        EXPECT_EQ(control(gw::按钮2)->width(), 81);
        EXPECT_EQ(boxes.size(), 4u);
    });
    expect_focus(gw::按钮1);
    press(Qt::Key_Escape);
    EXPECT_EQ(play(), 0);
}

TEST_F(Play, TheBoxClosesByItsCloseButtonToo) {
    uptimes = {1042};
    wait_until_shown();
    type("9");
    click(gw::按钮1);
    answer_box(utf8("小了,不是：9"), BoxAnswer::close);
    expect_focus(gw::按钮1);
    press(Qt::Key_Escape);
    EXPECT_EQ(play(), 0);
}

TEST_F(Play, TheCheatButtonShowsAndHidesTheNumber) {
    uptimes = {1037};
    wait_until_shown();
    click(gw::作弊);
    then([&] {
        QWidget* cheat_box = control(gw::编辑框1);
        EXPECT_TRUE(cheat_box->isVisible());
        EXPECT_EQ(content(cheat_box), QStringLiteral("37"));
        EXPECT_EQ(QApplication::focusWidget(), control(gw::作弊))
            << "a clicked button has the focus";
    });
    // While it is shown, the cheat box is in the Tab cycle after 作弊.
    press(Qt::Key_Tab);
    expect_focus(gw::编辑框1);
    press(Qt::Key_Tab);
    expect_focus(gw::猜数);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    expect_focus(gw::编辑框1);
    click(gw::作弊);
    then([&] {
        EXPECT_FALSE(control(gw::编辑框1)->isVisible());
        EXPECT_EQ(content(control(gw::编辑框1)), QStringLiteral("37"));
    });
    press(Qt::Key_Escape);
    EXPECT_EQ(play(), 0);
}

// Counts the key presses that reach a widget past the application's event filters.
class KeyCounter final : public QObject {
  public:
    int presses = 0;

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        presses += event->type() == QEvent::KeyPress ? 1 : 0;
        return false;
    }
};

TEST_F(Play, TabCyclesEnterDoesNothingSpacePressesTheButton) {
    uptimes = {1037};
    KeyCounter counter;
    wait_until_shown();
    expect_focus(gw::猜数);
    // The core's key handling moves the focus; Qt's own focus chain never sees the Tab.
    then([&] { control(gw::猜数)->installEventFilter(&counter); });
    press(Qt::Key_Tab);
    expect_focus(gw::按钮1);
    then([&] {
        EXPECT_EQ(counter.presses, 0);
        control(gw::猜数)->removeEventFilter(&counter);
        QTest::keyClick(game_window()->windowHandle(), Qt::Key_Backtab, Qt::ShiftModifier);
    });
    expect_focus(gw::猜数);
    for (const ControlId next : {gw::按钮1, gw::按钮2, gw::作弊, gw::猜数}) {
        press(Qt::Key_Tab);
        expect_focus(next);
    }
    // Shift+Tab: X11 sends Backtab, QTest can send Tab with Shift.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    expect_focus(gw::作弊);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    expect_focus(gw::按钮2);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    expect_focus(gw::猜数);
    type("5");
    press(Qt::Key_Return);
    press(Qt::Key_Enter, Qt::KeypadModifier);
    then([&] {
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "Enter submitted the guess";
        EXPECT_EQ(content(control(gw::猜数)), QStringLiteral("5"));
    });
    expect_focus(gw::猜数);
    press(Qt::Key_Tab);
    expect_focus(gw::按钮1);
    press(Qt::Key_Space);
    answer_box(utf8("小了,不是：5"));
    expect_focus(gw::按钮1);
    press(Qt::Key_Escape);
    EXPECT_EQ(play(), 0);
}

TEST_F(Play, ACharacterOutsideGbkComesBackUnchanged) {
    uptimes = {1042};
    const QString outside = utf8("😀𠀀"); // U+1F600 and U+20000, both outside GBK
    wait_until_shown();
    commit(outside);
    then([&] {
        EXPECT_EQ(content(control(gw::猜数)), outside);
        const std::string bytes = qt::to_gbk(outside);
        EXPECT_EQ(bytes.size(), 8u);
        EXPECT_EQ(platform.text_length(handle(gw::猜数)), bytes.size());
        const TextBlock read = read_text_property(gw::kId, gw::猜数, property::kContent);
        ASSERT_NE(read.get(), nullptr);
        EXPECT_EQ(std::string(read.get()), bytes);
    });
    click(gw::按钮1);
    answer_box(utf8("小了,不是：") + outside);
    press(Qt::Key_Escape);
    EXPECT_EQ(play(), 0);
}

TEST_F(Play, AQuitWhileABoxIsOpenEndsTheBoxAndThenTheLoop) {
    uptimes = {1042};
    wait_until_shown();
    type("50");
    click(gw::按钮1);
    when("the box", [] { return open_box() != nullptr && open_box()->isVisible(); });
    then([&] { platform.post_quit(7); });
    EXPECT_EQ(play(), 7);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

} // namespace
} // namespace dravelo::testing
