// The button that a player's way of closing a box presses, by the box's style: the first for a
// click on it, the default one for Enter and Space, the one the box gives Esc and its close box.
// For the backends whose boxes the test does not see as buttons.
#pragma once

#include "platform/classic_window.h"
#include "tests/seam/conformance.h"

namespace dravelo::seam {

[[nodiscard]] inline BoxResult result_of(BoxAnswer answer, std::uint32_t style) {
    const classic::BoxLayout layout = classic::box_layout(style);
    switch (answer) {
    case BoxAnswer::ok:
        return layout.buttons.front().result;
    case BoxAnswer::enter:
    case BoxAnswer::space:
        return layout.buttons[layout.default_button].result;
    case BoxAnswer::escape:
    case BoxAnswer::close:
        return layout.escape_button != nullptr ? layout.escape_button->result : BoxResult::failed;
    }
    return BoxResult::failed;
}

} // namespace dravelo::seam
