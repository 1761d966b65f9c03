// What a message box shows of its message: Win32 line breaks, and a message too long for a box
// on the screen cut to its beginning.
#include "platform/qt/box_text.h"
#include "tests/qt/qstring_printer.h"

#include <gtest/gtest.h>

namespace dravelo::qt {
namespace {

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

constexpr QChar kEllipsis(0x2026);

TEST(BoxText, EveryLineBreakIsOne) {
    EXPECT_EQ(box_lines(QStringLiteral("a\r\nb\rc\nd\n\re")), QStringLiteral("a\nb\nc\nd\n\ne"));
    EXPECT_EQ(box_lines(QString()), QString());
}

TEST(BoxText, AMessageThatFitsIsShownWhole) {
    const QString lines_that_fit = QStringLiteral("x\n").repeated(kMostShownLines - 1) + u'x';
    for (const QString& message :
         {QString(), utf8("大了,不是：50"), QString(400, u'7'), lines_that_fit}) {
        EXPECT_EQ(shown_in_box(message), message) << message.size();
    }
}

TEST(BoxText, ALongerOneIsCutWhereACharacterEnds) {
    const QString emoji = utf8("😀");
    const struct {
        const char* what;
        QString message;
        QString shown;
    } cases[] = {
        {"one character too many", QString(401, u'7'), QString(400, u'7') + kEllipsis},
        {"a mebibyte", QString(1 << 20, u'7'), QString(400, u'7') + kEllipsis},
        {"one line too many", QStringLiteral("x\n").repeated(12) + u'x',
         QStringLiteral("x\n").repeated(11) + u'x' + kEllipsis},
        {"many lines within the characters", QString(300, u'\n'), QString(11, u'\n') + kEllipsis},
        // Characters 400 and 401 are one pair: it goes whole.
        {"not inside a surrogate pair", QString(399, u'a') + emoji.repeated(10),
         QString(399, u'a') + kEllipsis},
        // The 400th character is a letter whose accent follows it: both go.
        {"not before a combining mark",
         QString(399, u'a') + QStringLiteral("e\u0301") + QString(9, u'z'),
         QString(399, u'a') + kEllipsis},
        // A lone surrogate is a character of its own.
        {"after a lone surrogate", QString(399, u'a') + QChar(0xD83D) + QString(9, u'z'),
         QString(399, u'a') + QChar(0xD83D) + kEllipsis},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(shown_in_box(each.message), each.shown) << each.what;
    }
}

} // namespace
} // namespace dravelo::qt
