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

} // namespace
} // namespace dravelo::classic
