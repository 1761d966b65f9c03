// Hostile guesses through the real Qt backend: a mebibyte pasted, control characters, invalid
// UTF-16, characters outside GBK. Each ends in the game's answer box, whose echo is the guess as
// the guess box held it, in its GB18030 image; nothing crashes, and every step has the fixture's
// few seconds, so nothing hangs.
//
// What the guess box holds: at most 32767 UTF-16 units (QLineEdit's maxLength, which the game
// leaves as it is); a longer paste keeps its beginning, even when that ends in half a surrogate
// pair. A lone surrogate reaches the core as '?'. A NUL ends the text the core reads, as it ends
// every text of the core. A box shows at most 12 lines and 400 characters of its message, then
// "…"; its accessible description then holds the whole message.
#include "app/properties.h"
#include "platform/qt/box_text.h"
#include "tests/qt/qt_game_fixture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

namespace dravelo::testing {
namespace {

namespace gw = game_window;

constexpr qsizetype kMebibyte = qsizetype{1} << 20;
constexpr qsizetype kGuessBoxHolds = 32767;

// How the text gets into the guess box.
enum class Entry {
    paste,        // the clipboard, then Ctrl+V in the guess box
    input_method, // committed by an input method, which may commit any UTF-16
    program,      // QLineEdit::insert, as an assistive tool or a test could
};

struct HostileGuess {
    const char* name;
    Entry entry;
    QString typed;
    QString held;       // what the guess box then holds
    std::string bytes;  // what the core reads from it, GB18030 written out by hand
    const char* prefix; // the game's verdict, UTF-8; the hidden number is 42
    QString echo;       // what the box repeats after the prefix
    bool elided = false;
};

void PrintTo(const HostileGuess& guess, std::ostream* out) {
    *out << guess.name;
}

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

QString from_units(std::initializer_list<char16_t> units) {
    QString text;
    for (const char16_t unit : units) {
        text += QChar(unit);
    }
    return text;
}

std::string repeated(const std::string& bytes, qsizetype times) {
    std::string all;
    for (qsizetype i = 0; i < times; ++i) {
        all += bytes;
    }
    return all;
}

constexpr char kTooBig[] = "大了,不是：";
constexpr char kTooSmall[] = "小了,不是：";

std::vector<HostileGuess> hostile_guesses() {
    const QString emoji = utf8("😀"); // U+1F600: D83D DE00, GB18030 94 39 FC 36
    const std::string emoji_bytes = "\x94\x39\xFC\x36";
    // A mebibyte of emoji: the box keeps 16383 of them and the high half of the next.
    const QString emoji_held = emoji.repeated(kGuessBoxHolds / 2) + QChar(0xD83D);
    const QString digits_held(kGuessBoxHolds, u'7');
    return {
        // 32767 sevens make a number too big for a double: infinity, too big.
        {"AMebibyteOfDigits", Entry::paste, QString(kMebibyte, u'7'), digits_held,
         std::string(kGuessBoxHolds, '7'), kTooBig, digits_held, true},
        {"AMebibyteOfEmojiCutInsideAPair", Entry::paste, emoji.repeated(kMebibyte / 2), emoji_held,
         repeated(emoji_bytes, kGuessBoxHolds / 2) + "?", kTooSmall,
         emoji.repeated(kGuessBoxHolds / 2) + u'?', true},
        // The number ends at the tab: 1. A box breaks its line at CR LF, once.
        {"ControlCharacters", Entry::paste,
         from_units({'1', '\t', '2', '\r', '\n', '3', 0x01, 0x1B, 0x7F, 0x08, 0x85}),
         from_units({'1', '\t', '2', '\r', '\n', '3', 0x01, 0x1B, 0x7F, 0x08, 0x85}),
         "1\t2\r\n3\x01\x1B\x7F\x08\x81\x30\x81\x35", kTooSmall,
         from_units({'1', '\t', '2', '\n', '3', 0x01, 0x1B, 0x7F, 0x08, 0x85})},
        {"ANulEndsTheText", Entry::paste, from_units({'9', 0, '9', '9'}),
         from_units({'9', 0, '9', '9'}), "9", kTooSmall, QStringLiteral("9")},
        {"ALoneHighSurrogate", Entry::input_method, from_units({'1', 0xD800, '2'}),
         from_units({'1', 0xD800, '2'}), "1?2", kTooSmall, QStringLiteral("1?2")},
        {"ALoneLowSurrogateLast", Entry::program, from_units({'5', '0', 0xDC00}),
         from_units({'5', '0', 0xDC00}), "50?", kTooBig, QStringLiteral("50?")},
        {"APairTheWrongWayRound", Entry::paste, from_units({'7', 0xDE00, 0xD83D}),
         from_units({'7', 0xDE00, 0xD83D}), "7??", kTooSmall, QStringLiteral("7??")},
        // Outside GBK, each in GB18030's four-byte form: the number ends before them.
        {"HangulAndEmoji", Entry::paste, utf8("50한😀"), utf8("50한😀"),
         "50\x83\x36\x84\x33\x94\x39\xFC\x36", kTooBig, utf8("50한😀")},
        {"ACombiningMark", Entry::input_method, utf8("5\u0301"), utf8("5\u0301"),
         "5\x81\x30\xBC\x37", kTooSmall, utf8("5\u0301")},
        {"ArabicIndicDigitsAreNoDigits", Entry::paste, utf8("٤٢"), utf8("٤٢"),
         "\x81\x31\x8A\x30\x81\x31\x89\x38", kTooSmall, utf8("٤٢")},
        {"AZeroWidthSpaceEndsTheNumber", Entry::paste, utf8("4\u200B2"), utf8("4\u200B2"),
         "4\x81\x36\xA4\x37"
         "2",
         kTooSmall, utf8("4\u200B2")},
        // Shown by the box as its own characters: the euro sign and U+FFFD.
        {"EuroAndReplacementCharacter", Entry::program, utf8("99€\uFFFD"), utf8("99€\uFFFD"),
         "99\xA2\xE3\x84\x31\xA4\x37", kTooBig, utf8("99€\uFFFD")},
    };
}

class HostileInput : public QtGame, public ::testing::WithParamInterface<HostileGuess> {
  protected:
    void enter(Entry entry, const QString& text) {
        switch (entry) {
        case Entry::paste:
            then([text] { QGuiApplication::clipboard()->setText(text); });
            press(Qt::Key_V, Qt::ControlModifier);
            then([] { QGuiApplication::clipboard()->clear(); });
            break;
        case Entry::input_method:
            commit(text);
            break;
        case Entry::program:
            then([this, text] { guess_box().insert(text); });
            break;
        }
    }

    [[nodiscard]] QLineEdit& guess_box() const {
        return *static_cast<QLineEdit*>(control(gw::猜数));
    }
};

TEST_P(HostileInput, EndsInABoxThatEchoesTheGuessAsTheBoxHeldIt) {
    const HostileGuess& guess = GetParam();
    const QString message = utf8(guess.prefix) + guess.echo;
    // Both long cases cut between two characters: the prefix is six units, the emoji pairs.
    const QString shown =
        guess.elided ? message.left(qt::kMostShownCharacters) + QChar(0x2026) : message;
    uptimes = {1042};
    wait_until_shown();
    expect_focus(gw::猜数);
    enter(guess.entry, guess.typed);
    then([&] {
        EXPECT_EQ(guess_box().text(), guess.held);
        const TextBlock read = read_text_property(gw::kId, gw::猜数, property::kContent);
        ASSERT_NE(read.get(), nullptr);
        EXPECT_TRUE(std::string(read.get()) == guess.bytes) << "the bytes the core reads";
    });
    click(gw::按钮1);
    answer_box(shown);
    then([&] {
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_TRUE(boxes.front().description == (guess.elided ? message : QString()))
            << "the whole message, only where the box shows part of it";
        EXPECT_EQ(guess_box().text(), QString());
    });
    press(Qt::Key_Escape);
    EXPECT_EQ(play(), 0);
}

INSTANTIATE_TEST_SUITE_P(Guesses, HostileInput, ::testing::ValuesIn(hostile_guesses()),
                         [](const ::testing::TestParamInfo<HostileGuess>& test) {
                             return std::string(test.param.name);
                         });

} // namespace
} // namespace dravelo::testing
