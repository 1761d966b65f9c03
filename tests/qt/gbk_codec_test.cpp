// The codec between the core's GBK texts and Qt's Unicode.
#include "platform/qt/gbk_codec.h"

#include <gtest/gtest.h>
#include <string>

namespace dravelo::qt {
namespace {

QString utf8(const char* text) {
    return QString::fromUtf8(text);
}

TEST(GbkCodec, TheGameTextsAsTheCompilerMadeThem) {
    // "信息：" as -fexec-charset=GBK writes it.
    EXPECT_EQ(from_gbk("\xD0\xC5\xCF\xA2\xA3\xBA"), utf8("信息："));
    EXPECT_EQ(to_gbk(utf8("信息：")), "\xD0\xC5\xCF\xA2\xA3\xBA");
    for (const char* text : {"大了,不是：50", "系统已经藏好一个0-99的数，猜猜这个数是多少吧。",
                             "按确定重新获取藏数", "１２．５", "　"}) {
        EXPECT_EQ(from_gbk(to_gbk(utf8(text))), utf8(text)) << text;
    }
}

TEST(GbkCodec, AsciiAndTheEmptyText) {
    EXPECT_EQ(to_gbk(QString()), "");
    EXPECT_EQ(from_gbk(""), QString());
    EXPECT_EQ(to_gbk(utf8("abc 123\t\r\n")), "abc 123\t\r\n");
    EXPECT_EQ(from_gbk("abc 123"), utf8("abc 123"));
}

TEST(GbkCodec, CharactersOutsideGbkComeBackUnchanged) {
    for (const char* text : {"😀", "𠀀", "€", "é", "한국어", "a😀b𠀀c"}) {
        const std::string bytes = to_gbk(utf8(text));
        EXPECT_EQ(from_gbk(bytes), utf8(text)) << text;
    }
    EXPECT_EQ(to_gbk(utf8("😀")), "\x94\x39\xFC\x36"); // GB18030's four-byte form
    EXPECT_EQ(to_gbk(utf8("𠀀")), "\x95\x32\x82\x36");
}

TEST(GbkCodec, TheLengthIsTheByteLength) {
    EXPECT_EQ(to_gbk(utf8("大了50")).size(), 6u);
    EXPECT_EQ(to_gbk(utf8("😀1")).size(), 5u);
}

TEST(GbkCodec, BytesThatAreNoTextBecomeReplacementCharacters) {
    EXPECT_EQ(from_gbk("12\xA3"), utf8("12\xEF\xBF\xBD")); // a lead byte cut off at the end
    EXPECT_EQ(from_gbk("\xFF"
                       "A"),
              utf8("\xEF\xBF\xBD"
                   "A"));                                     // never a lead byte
    EXPECT_EQ(from_gbk("\x80"), utf8("€"));                   // code page 936's euro sign
    EXPECT_EQ(to_gbk(QString(QChar(0xD800))).empty(), false); // a lone surrogate: something
}

// A lone surrogate holds no character: it reaches the core as '?', and the rest of the text as
// it was. Qt lets one into an edit box through a paste, an input method or a program.
TEST(GbkCodec, ALoneSurrogateBecomesAQuestionMark) {
    const QChar high(0xD83D);
    const QChar low(0xDE00);
    const struct {
        const char* what;
        QString text;
        std::string bytes;
    } cases[] = {
        {"a high one between digits", QString(u'1') + high + u'2', "1?2"},
        {"a low one first", QString(low) + QStringLiteral("50"), "?50"},
        {"a high one last", QString(u'5') + high, "5?"},
        {"a pair the wrong way round", QString(low) + high, "??"},
        {"a pair the right way round", QString(high) + low, "\x94\x39\xFC\x36"},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(to_gbk(each.text), each.bytes) << each.what;
    }
}

// The core's texts always end at a whole character, but a text cut short (a lead byte with no
// trail byte, a four-byte sequence cut after two) must still show: the byte that makes no
// character becomes U+FFFD, and every byte after it is read afresh.
TEST(GbkCodec, ALoneLeadByteShowsAReplacementAndTheRestSurvives) {
    const QString replacement(QChar(0xFFFD));
    const struct {
        const char* what;
        std::string bytes;
        QString text;
    } cases[] = {
        {"alone", "\x81", replacement},
        {"at the end", "12\x81", QStringLiteral("12") + replacement},
        {"after a whole character", "\xB4\xF3\xB4", utf8("大") + replacement},
        {"before digits",
         "\x81"
         "50",
         replacement + QStringLiteral("50")},
        {"before a blank", "\xFE 7", replacement + QStringLiteral(" 7")},
        {"a four-byte sequence cut after two", "\x81\x30", replacement + QStringLiteral("0")},
        {"two cut ones", "\x81\x30\x81", replacement + QStringLiteral("0") + replacement},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(from_gbk(each.bytes), each.text) << each.what;
    }
    // What the core would read back: the replacement's own GB18030 bytes, not the lone byte.
    EXPECT_EQ(to_gbk(from_gbk("12\x81")), "12\x84\x31\xA4\x37");
}

TEST(GbkCodec, LongTexts) {
    QString many;
    for (int i = 0; i < 1000; ++i) {
        many += utf8("猜😀a");
    }
    const std::string bytes = to_gbk(many);
    EXPECT_EQ(bytes.size(), 7000u);
    EXPECT_EQ(from_gbk(bytes), many);
}

} // namespace
} // namespace dravelo::qt
