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
