// The classic Win32 look, for the backends that draw windows and boxes themselves (Qt, the page):
// the fixed frame of a window, the sunken edge of an edit box, the font that fits the labels, the
// colours of a label's text and of a button's edge, what a message box shows for its style bits
// and how much of its text, and the label that names an edit box for a screen reader. Written once
// here, so that every backend draws the same window; the Win32 backend has most of it from the
// system, and takes the label's text colour from here as well. Captions are UTF-8.
#pragma once

#include "platform/platform.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace dravelo::classic {

// A fixed (not resizable) window's frame: its border, each side, and its caption bar.
inline constexpr std::int32_t kBorder = 3;
inline constexpr std::int32_t kCaption = 19;
// A single-line edit box's sunken 3-D edge, each side.
inline constexpr std::int32_t kEditEdge = 2;

// The pixel sizes between which a window's font is chosen.
inline constexpr int kLargestFontPixels = 12;
inline constexpr int kSmallestFontPixels = 6;

// The font size of a window: the largest, from 12 pixels down to 6, at which the text of every
// label among `controls` fits its width on one line, as `text_width(pixels, text)` measures it
// (the text is the core's GBK). 6 when none fits. The labels are what must fit: a label never
// wraps and cuts what does not fit.
template <class TextWidth>
[[nodiscard]] int fitting_font_pixels(std::span<const ControlDescription> controls,
                                      TextWidth text_width) {
    int pixels = kLargestFontPixels;
    for (; pixels > kSmallestFontPixels; --pixels) {
        bool all_fit = true;
        for (const ControlDescription& control : controls) {
            if (control.kind == ControlKind::label &&
                text_width(pixels, control.text != nullptr ? control.text : "") >
                    control.outer.width) {
                all_fit = false;
                break;
            }
        }
        if (all_fit) {
            break;
        }
    }
    return pixels;
}

// Which label names an edit box for a screen reader, as Windows' accessibility finds one: the
// control directly above the edit box in its window's stacking order, where that is a label.
// `stacking` holds the kinds of the window's controls, the topmost first; the result is the
// label's place there, or none for an edit box that no label names.
[[nodiscard]] constexpr std::optional<std::size_t>
naming_label(std::span<const ControlKind> stacking, std::size_t edit_box) noexcept {
    if (edit_box == 0 || edit_box >= stacking.size() ||
        stacking[edit_box] != ControlKind::edit_box ||
        stacking[edit_box - 1] != ControlKind::label) {
        return std::nullopt;
    }
    return edit_box - 1;
}

// A colour as the screen shows it (sRGB), 8 bits a channel.
struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    friend bool operator==(const Colour&, const Colour&) = default;
};

inline constexpr Colour kBlack{0, 0, 0};

// The least contrast ratio at which text stays readable (WCAG 2's 4.5:1 for normal text).
inline constexpr double kReadableContrast = 4.5;

// WCAG 2's relative luminance: 0 for black, 1 for white.
[[nodiscard]] inline double relative_luminance(Colour colour) noexcept {
    const auto linear = [](std::uint8_t channel) {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.red) + 0.7152 * linear(colour.green) +
           0.0722 * linear(colour.blue);
}

// How far apart two colours are for the eye, from 1 (the same) to 21 (black and white).
[[nodiscard]] inline double contrast_ratio(Colour first, Colour second) noexcept {
    const double one = relative_luminance(first);
    const double other = relative_luminance(second);
    return (std::max(one, other) + 0.05) / (std::min(one, other) + 0.05);
}

// The least contrast ratio at which a control's edge shows against the face around it (WCAG 2's
// 3:1 for what a player must see of a control).
inline constexpr double kVisibleEdgeContrast = 3.0;

// Whether the window's design reads on the 3-D face colour `face`: black text, and the system's
// 3-D edges as the system draws them. True on every light face; false on a face too dark for
// black (a dark or high-contrast scheme).
[[nodiscard]] inline bool design_reads_on(Colour face) noexcept {
    return contrast_ratio(face, kBlack) >= kReadableContrast;
}

// The colour of a label's text on the 3-D face colour `face`: black, as the window's design has
// it, wherever black is readable there; on a face too dark for black, the system's own colour for
// text on that face, `button_text`. Read both afresh at each paint, so that a change of scheme
// shows at once.
[[nodiscard]] inline Colour label_text_colour(Colour face, Colour button_text) noexcept {
    return design_reads_on(face) ? kBlack : button_text;
}

// The colour of one point of a button's outer edge that the system drew in `drawn` (as seen on the
// face): unchanged where the design reads on `face`, and wherever it shows against the face;
// otherwise, on a dark face where the system's edge vanishes, the system's colour for text on
// that face, `button_text`, as for a label's text.
[[nodiscard]] inline Colour edge_colour(Colour face, Colour drawn, Colour button_text) noexcept {
    return design_reads_on(face) || contrast_ratio(drawn, face) >= kVisibleEdgeContrast
               ? drawn
               : button_text;
}

enum class BoxIcon : std::uint8_t { none, stop, question, warning, information };

struct BoxButton {
    const char* caption; // as a Chinese Windows labels it; & marks the access key
    BoxResult result;
};

// How much of its message a box shows at most: the beginning, this many characters (UTF-16 code
// units) and lines, then "…". A longer message would make a box taller than the screen, its OK
// button out of reach, and a very long one takes seconds to lay out (a 1 MiB one about 4 s).
inline constexpr int kBoxShownCharacters = 400;
inline constexpr int kBoxShownLines = 12;

// What a message box of the given style bits shows, and how it can be answered.
struct BoxLayout {
    std::span<const BoxButton> buttons; // left to right
    std::size_t default_button = 0;     // the one that has the focus first
    // The button that Esc and the close box press: Cancel, or the one button there is; none when
    // the box cannot be closed that way.
    const BoxButton* escape_button = nullptr;
    BoxIcon icon = BoxIcon::none;
    bool program_modal = false; // no window of the program takes input while it is open
    bool on_top = false;        // system-modal: above every other window
};

namespace detail {
inline constexpr BoxButton kOk{"确定", BoxResult::ok};
inline constexpr BoxButton kCancel{"取消", BoxResult::cancel};
inline constexpr BoxButton kAbort{"中止(&A)", BoxResult::abort};
inline constexpr BoxButton kRetry{"重试(&R)", BoxResult::retry};
inline constexpr BoxButton kIgnore{"忽略(&I)", BoxResult::ignore};
inline constexpr BoxButton kYes{"是(&Y)", BoxResult::yes};
inline constexpr BoxButton kNo{"否(&N)", BoxResult::no};

inline constexpr std::array kOkOnly{kOk};
inline constexpr std::array kOkCancel{kOk, kCancel};
inline constexpr std::array kAbortRetryIgnore{kAbort, kRetry, kIgnore};
inline constexpr std::array kYesNoCancel{kYes, kNo, kCancel};
inline constexpr std::array kYesNo{kYes, kNo};
inline constexpr std::array kRetryCancel{kRetry, kCancel};
} // namespace detail

[[nodiscard]] constexpr BoxLayout box_layout(std::uint32_t style) noexcept {
    BoxLayout layout;
    switch (style & box_style::kButtons) {
    case 1:
        layout.buttons = detail::kOkCancel;
        break;
    case 2:
        layout.buttons = detail::kAbortRetryIgnore;
        break;
    case 3:
        layout.buttons = detail::kYesNoCancel;
        break;
    case 4:
        layout.buttons = detail::kYesNo;
        break;
    case 5:
        layout.buttons = detail::kRetryCancel;
        break;
    default:
        layout.buttons = detail::kOkOnly; // OK, and for a code Windows does not know, OK as well
        break;
    }
    const std::size_t chosen = (style >> box_style::kDefaultButtonShift) & 0x0FU;
    layout.default_button = chosen < layout.buttons.size() ? chosen : 0;
    for (const BoxButton& button : layout.buttons) {
        if (button.result == BoxResult::cancel) {
            layout.escape_button = &button;
        }
    }
    if (layout.buttons.size() == 1) {
        layout.escape_button = &layout.buttons.front();
    }
    switch (style & box_style::kIcon) {
    case 0x10:
        layout.icon = BoxIcon::stop;
        break;
    case 0x20:
        layout.icon = BoxIcon::question;
        break;
    case 0x30:
        layout.icon = BoxIcon::warning;
        break;
    case 0x40:
        layout.icon = BoxIcon::information;
        break;
    default:
        layout.icon = BoxIcon::none;
        break;
    }
    layout.program_modal = (style & (box_style::kTaskModal | box_style::kSystemModal)) != 0;
    layout.on_top = (style & box_style::kSystemModal) != 0;
    return layout;
}

} // namespace dravelo::classic
