// The classic look's rules that the backends drawing their own windows share.
#include "platform/classic_window.h"

#include <array>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace dravelo::classic {
namespace {

using K = ControlKind;

// Which label names an edit box: the one directly above it, and only a label.
TEST(NamingLabel, IsTheLabelDirectlyAboveTheEditBox) {
    const struct {
        const char* what;
        std::vector<ControlKind> stacking; // the topmost first
        std::size_t edit_box;
        std::optional<std::size_t> label;
    } cases[] = {
        // The game window, as its table stacks it: the cheat box on top, the guess box last.
        {"the guess box",
         {K::edit_box, K::push_button, K::push_button, K::label, K::push_button, K::label,
          K::edit_box},
         6,
         5},
        {"the cheat box, on top", {K::edit_box, K::push_button, K::label, K::edit_box}, 0, {}},
        {"a button between", {K::label, K::push_button, K::edit_box}, 2, {}},
        {"an edit box above", {K::label, K::edit_box, K::edit_box}, 2, {}},
        {"not an edit box", {K::label, K::push_button}, 1, {}},
        {"past the end", {K::label, K::edit_box}, 2, {}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(naming_label(each.stacking, each.edit_box), each.label) << each.what;
    }
}

// The font of a window: the largest size from 12 down to 6 at which every label fits.
TEST(FittingFont, IsTheLargestAtWhichEveryLabelFits) {
    const auto label = [](std::int32_t width, const char* text) {
        return ControlDescription{K::label, "", 0, {0, 0, width, 10}, text, false, false};
    };
    // A text is as wide as its bytes times the pixel size.
    const auto width_of = [](int pixels, const char* text) {
        return static_cast<double>(pixels) * static_cast<double>(std::string(text).size());
    };
    const struct {
        const char* what;
        std::vector<ControlDescription> controls;
        int pixels;
    } cases[] = {
        {"room for 12", {label(120, "0123456789")}, 12},
        {"the narrowest label decides", {label(120, "0123456789"), label(50, "01234")}, 10},
        {"a button is not a label",
         {label(120, "abc"), {K::push_button, "", 0, {0, 0, 1, 10}, "long caption", false, false}},
         12},
        {"even 6 is too large", {label(10, "0123456789")}, 6},
        {"no labels", {}, 12},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(fitting_font_pixels(each.controls, width_of), each.pixels) << each.what;
    }
}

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

// A button's edge keeps the colour the system drew it in on a light face (the usual schemes look
// as they always did) and wherever it shows at 3:1; on a dark face an edge that vanishes takes the
// button-text colour.
TEST(ClassicColours, AButtonEdgeShowsAgainstADarkFace) {
    const Colour light_text{0xEE, 0xEE, 0xEC};
    const struct {
        const char* what = nullptr;
        Colour face;
        Colour drawn;
        Colour expected;
    } cases[] = {
        {"a light face, a faint edge, 2:1", {239, 239, 239}, {171, 171, 171}, {171, 171, 171}},
        {"a light face, a dark edge", {239, 239, 239}, {118, 118, 118}, {118, 118, 118}},
        {"high-contrast black, a black edge", kBlack, kBlack, light_text},
        {"high-contrast black, a faint grey line", kBlack, {30, 30, 30}, light_text},
        {"a dark face, its edge darker still", {50, 50, 50}, {36, 36, 36}, light_text},
        {"a dark face, an edge at 3.03:1", {50, 50, 50}, {123, 123, 123}, {123, 123, 123}},
        {"a dark face, an edge at 2.99:1", {50, 50, 50}, {122, 122, 122}, light_text},
        {"a dark face, a white edge", {50, 50, 50}, {255, 255, 255}, {255, 255, 255}},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(edge_colour(each.face, each.drawn, light_text), each.expected) << each.what;
    }
}

} // namespace
} // namespace dravelo::classic
