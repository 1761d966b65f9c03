#include "tests/support/double_bits.h"
#include "tests/support/gbk.h"
#include "values/text_to_number.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace dravelo {
namespace {

using testing::gbk;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

struct Case {
    std::string text; // GBK bytes
    double expected;  // compared bit for bit
};

std::string hex_bits(double value) {
    char buffer[24];
    (void)std::snprintf(buffer, sizeof buffer, "0x%016llx",
                        static_cast<unsigned long long>(testing::bits_of(value)));
    return buffer;
}

// Bytes as they are, those of 0x80 and above in hex: a cut may split a double-byte character.
std::string escaped(const std::string& bytes) {
    std::string out;
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) < 0x80) {
            out += c;
        } else {
            char hex[8];
            (void)std::snprintf(hex, sizeof hex, "\\x%02X",
                                static_cast<unsigned>(static_cast<unsigned char>(c)));
            out += hex;
        }
    }
    return out;
}

// A long text is named by its ends and its length.
std::string shown(const std::string& text) {
    if (text.size() <= 60) {
        return "'" + testing::utf8(text) + "'";
    }
    return "'" + escaped(text.substr(0, 20)) + "..." + escaped(text.substr(text.size() - 20)) +
           "' (" + std::to_string(text.size()) + " bytes)";
}

void expect_conversions(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const double actual = text_to_number(c.text.c_str());
        EXPECT_EQ(testing::bits_of(actual), testing::bits_of(c.expected))
            << "text " << shown(c.text) << " gave " << actual << " (" << hex_bits(actual)
            << "), expected " << c.expected << " (" << hex_bits(c.expected) << ")";
    }
}

TEST(TextToNumber, TextsWithoutANumberGivePositiveZero) {
    expect_conversions({{"", 0.0},
                        {"abc", 0.0},
                        {"-", 0.0},
                        {"+", 0.0},
                        {".", 0.0},
                        {"-.", 0.0},
                        {"e5", 0.0},
                        {"+-5", 0.0},
                        {"--5", 0.0},
                        {"- 5", 0.0},
                        {"0x10", 0.0},
                        {"inf", 0.0},
                        {"nan", 0.0},
                        {"\x1f"
                         "5",
                         0.0}});
}

TEST(TextToNumber, NumberEndsAtTheFirstByteThatDoesNotContinueIt) {
    expect_conversions({{"12abc", 12.0},
                        {"1 2", 1.0},
                        {"1,000", 1.0},
                        {"12+3", 12.0},
                        {"5-3", 5.0},
                        {"1.5.5", 1.5},
                        {"1e", 1.0},
                        {"1e+", 1.0},
                        {"1e-x", 1.0},
                        {"1ex", 1.0},
                        {"3d", 3.0},
                        {"0x10", 0.0}});
}

TEST(TextToNumber, LeadingWhiteSpaceIsSkipped) {
    expect_conversions({{" 12", 12.0},
                        {"  9", 9.0},
                        {"\t42", 42.0},
                        {"\n42", 42.0},
                        {"\v42", 42.0},
                        {"\f42", 42.0},
                        {"\r42", 42.0},
                        {" \t -7", -7.0}});
}

TEST(TextToNumber, MantissaForms) {
    expect_conversions({{"042", 42.0},
                        {"00", 0.0},
                        {"0.5", 0.5},
                        {".5", 0.5},
                        {"5.", 5.0},
                        {"-.5", -0.5},
                        {"+5", 5.0},
                        {"-0", -0.0},
                        {"-0.0", -0.0},
                        {"-000.000e7", -0.0},
                        {"42.00000001", 42.00000001},
                        {"42.0000001", 42.0000001},
                        {"41.9999998", 41.9999998},
                        {"0.1", 0.1},
                        // NOLINTNEXTLINE(modernize-use-std-numbers): the digits are the case
                        {"3.141592653589793238", 3.141592653589793238}});
}

TEST(TextToNumber, ExponentLettersAndSigns) {
    expect_conversions({{"1e2", 100.0},
                        {"1E+2", 100.0},
                        {"1e-2", 0.01},
                        {"1d2", 100.0},
                        {"1D2", 100.0},
                        {"1D-2", 0.01},
                        {"2.5e0003", 2500.0},
                        {".5e1", 5.0},
                        {"1e1", 10.0}});
}

// Exact integers times small powers of ten, whose products lie close to halfway between two
// doubles: computed with excess precision they round twice and miss the nearest by one unit.
TEST(TextToNumber, ProductsOfExactDoublesRoundOnce) {
    expect_conversions({{"2132829236185351e20", 2132829236185351e20},
                        {"7862439278627157e9", 7862439278627157e9},
                        {"6392258970915983e17", 6392258970915983e17},
                        {"503081853035239d8", 503081853035239e8},
                        {"6480867359500514d17", 6480867359500514e17},
                        {gbk("５１２４７１１３７３６５２６８１ｅ１０"), 5124711373652681e10}});
}

TEST(TextToNumber, OverflowAndUnderflowKeepTheSign) {
    expect_conversions({{"1e400", kInfinity},
                        {"-1e400", -kInfinity},
                        {"1e99999", kInfinity},
                        {"1e-400", 0.0},
                        {"-1e-400", -0.0},
                        {"0e99999", 0.0},
                        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
                        {"1.7976931348623159e308", kInfinity},
                        {"1e-310", 1e-310},
                        {"-1e-310", -1e-310},
                        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
                        {"2.4703282292062328e-324", std::numeric_limits<double>::denorm_min()},
                        {"2.4703282292062327e-324", 0.0}});
}

TEST(TextToNumber, OnlyTheFirst24SignificantDigitsCount) {
    // 2^53 + 1 lies exactly halfway between two doubles; a 25th digit that would tip it upwards
    // is dropped, so ties-to-even picks the lower one.
    expect_conversions({{"9007199254740993.00000000", 9007199254740992.0},
                        {"9007199254740993.000000001", 9007199254740992.0},
                        {"0009007199254740993.000000001", 9007199254740992.0},
                        {"9007199254740993.0000001", 9007199254740994.0},
                        {"123456789012345678901234", 123456789012345678901234.0},
                        // Dropped digits before the point still count as powers of ten.
                        {"1" + std::string(30, '0'), 1e30},
                        {"1" + std::string(300, '0') + "e-300", 1.0},
                        {"0.000000000000000000000000000001", 1e-30}});
}

// The written exponent is combined with the mantissa's own scale before the range is decided,
// however long either is.
TEST(TextToNumber, ExponentMeetsTheMantissaScaleWhole) {
    const std::string tiny = "0." + std::string(5199, '0') + "1"; // 10^-5200
    const std::string huge = "1" + std::string(5210, '0');        // 10^5210
    const std::string long_one = "1" + std::string(5300, '0');    // 10^5300
    const std::string forty_nines(40, '9');
    expect_conversions({{tiny + "e5200", 1.0},
                        {tiny + "e5201", 10.0},
                        {tiny + "e5300", 1e100},
                        {tiny + "e5199", 0.1},
                        {tiny + "e99999", kInfinity},
                        {tiny + "e" + forty_nines, kInfinity},
                        {huge + "e-5201", 1e9},
                        {huge + "e-5300", 1e-90},
                        {huge + "e-99999", 0.0},
                        {long_one + "e-5300", 1.0},
                        {"-" + long_one + "e-5301", -0.1},
                        {long_one + "d-5000", 1e300},
                        {"0." + std::string(5300, '0') + "42e5302", 42.0},
                        {"0." + std::string(5300, '0') + "42e-" + forty_nines, 0.0},
                        {"1e5300", kInfinity},
                        {"1e99999", kInfinity},
                        {"1e" + forty_nines, kInfinity},
                        {"-1e" + forty_nines, -kInfinity},
                        {"1e-" + forty_nines, 0.0},
                        {"0e" + forty_nines, 0.0},
                        {"1e-400", 0.0},
                        {"1e-000000000000000000000000000001", 0.1}});
}

TEST(TextToNumber, LongFullWidthMantissaMeetsItsExponentWhole) {
    std::string long_one = gbk("１");
    for (int i = 0; i < 5300; ++i) {
        long_one += gbk("０");
    }
    expect_conversions({{long_one + gbk("ｅ－５３００"), 1.0}, {long_one + "e-5298", 100.0}});
}

TEST(TextToNumber, FullWidthFormsCountAsTheirAsciiForms) {
    expect_conversions({{gbk("１２"), 12.0},
                        {gbk("４２"), 42.0},
                        {gbk("4２"), 42.0},
                        {gbk("１２．５"), 12.5},
                        {gbk("－５"), -5.0},
                        {gbk("＋５"), 5.0},
                        {gbk("５ｅ２"), 500.0},
                        {gbk("５Ｅ－２"), 0.05},
                        {gbk("１ｄ２"), 100.0},
                        {gbk("１Ｄ２"), 100.0},
                        {gbk("　１２"), 12.0},
                        {gbk("　　-3"), -3.0},
                        {gbk("１　２"), 1.0}});
}

TEST(TextToNumber, OtherDoubleByteCharactersEndTheNumber) {
    expect_conversions({{gbk("12五"), 12.0},
                        {gbk("五"), 0.0},
                        {gbk("五12"), 0.0},
                        {gbk("５。５"), 5.0},
                        {gbk("1～"), 1.0},
                        {gbk("7★"), 7.0},
                        // A trail byte in the ASCII range is part of its character, not a digit.
                        {"5\x81\x30"
                         "5",
                         5.0},
                        {"\x81\x30"
                         "5",
                         0.0},
                        // Row A3 has no character at A0 or FF.
                        {"5\xA3\xA0", 5.0},
                        {"\xA3\xFF"
                         "5",
                         0.0}});
}

TEST(TextToNumber, LoneLeadByteAtTheEndIsDropped) {
    expect_conversions({{"12\xA3", 12.0}, {"\xA3", 0.0}, {"-\xB0", 0.0}});
}

TEST(TextToNumber, AbsentTextReadsAsEmpty) {
    EXPECT_EQ(testing::bits_of(text_to_number(nullptr)), 0u);
}

TEST(TextToNumber, LeavesTheTextUnchanged) {
    const std::string original = gbk("　１２．５ｅ２");
    // NOLINTNEXTLINE(performance-unnecessary-copy-initialization): the copy is read, not original
    const std::string text = original;
    EXPECT_EQ(text_to_number(text.c_str()), 1250.0);
    EXPECT_EQ(text, original);
}

} // namespace
} // namespace dravelo
