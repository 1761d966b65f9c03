// The codec between the core's GBK texts and Qt's Unicode, on the cases that every GBK codec of
// the game passes (tests/support/gbk_codec_cases.txt).
#include "platform/qt/gbk_codec.h"
#include "tests/qt/qstring_printer.h"
#include "tests/support/gbk_codec_cases.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dravelo::qt {
namespace {

TEST(GbkCodec, PassesTheCasesOfEveryCodec) {
    const std::vector<testing::GbkCodecCase> cases =
        testing::read_gbk_codec_cases(DRAVELO_GBK_CODEC_CASES);
    ASSERT_FALSE(cases.empty());
    for (const testing::GbkCodecCase& each : cases) {
        const QString text =
            QString::fromUtf16(each.text.data(), static_cast<qsizetype>(each.text.size()));
        if (each.written) {
            EXPECT_EQ(to_gbk(text), each.bytes) << each.where;
        }
        // This codec reads each byte after one that starts no character afresh.
        if (each.read || each.read_afresh) {
            EXPECT_EQ(from_gbk(each.bytes), text) << each.where;
        }
    }
}

} // namespace
} // namespace dravelo::qt
