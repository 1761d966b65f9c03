// What the backends that share the classic look take from it: here, the colour of a label's text.
#include "platform/classic_window.h"

#include <gtest/gtest.h>

namespace dravelo::classic {
namespace {

// WCAG 2's own figures: black on white is 21:1, #767676 on white the lightest grey text that
// still reaches 4.5:1, #777777 just below it.
TEST(ClassicColours, ContrastRatiosAreWcags) {
    const Colour white{255, 255, 255};
    EXPECT_NEAR(contrast_ratio(kBlack, white), 21.0, 1e-9);
    EXPECT_NEAR(contrast_ratio(white, kBlack), 21.0, 1e-9);
    EXPECT_NEAR(contrast_ratio(white, white), 1.0, 1e-9);
    EXPECT_NEAR(contrast_ratio(Colour{0x76, 0x76, 0x76}, white), 4.54, 0.005);
    EXPECT_NEAR(contrast_ratio(Colour{0x77, 0x77, 0x77}, white), 4.48, 0.005);
    // Green counts most and blue least.
    EXPECT_GT(relative_luminance(Colour{0, 255, 0}), relative_luminance(Colour{255, 0, 0}));
    EXPECT_GT(relative_luminance(Colour{255, 0, 0}), relative_luminance(Colour{0, 0, 255}));
}

// Black wherever black is readable on the face, so the usual schemes look as they always did;
// the button-text colour on a face too dark for it.
TEST(ClassicColours, LabelTextIsBlackWhereverBlackIsReadable) {
    const Colour light_text{0xEE, 0xEE, 0xEC};
    const struct {
        const char* face_name = nullptr;
        Colour face;
        Colour expected;
    } cases[] = {
        {"Windows 10's face", {240, 240, 240}, kBlack},
        {"the classic grey", {212, 208, 200}, kBlack},
        {"the Windows 95 grey", {192, 192, 192}, kBlack},
        {"the darkest grey that black still reads on, 4.56:1", {117, 117, 117}, kBlack},
        {"a grey just too dark for black, 4.49:1", {116, 116, 116}, light_text},
        {"a dark desktop theme's face", {0x35, 0x35, 0x35}, light_text},
        {"the high-contrast black scheme's face", kBlack, light_text},
        {"a saturated blue, dark for all its brightness", {0, 0, 255}, light_text},
        {"a saturated yellow", {255, 255, 0}, kBlack},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(label_text_colour(each.face, light_text), each.expected) << each.face_name;
    }
    // A scheme whose text colour is dark as well keeps it: the system's buttons show the same.
    EXPECT_EQ(label_text_colour(kBlack, Colour{0, 0, 128}), (Colour{0, 0, 128}));
}

} // namespace
} // namespace dravelo::classic
