// The message box: a modal <dialog> of the page, laid out and labelled as a Win32 one. The core
// waits in `message_box` until the player has closed it, through Asyncify.
#include "platform/web/web_platform.h"

#include <emscripten.h>
#include <vector>

namespace dravelo::web {
namespace {

// clang-format off
EM_JS(int, page_open_box, (const char* text, const char* caption, int style), {
    return DraveloPage.openBox(DraveloPage.gbk(text), DraveloPage.gbk(caption), style);
});
// The box's Win32 result once the player has closed it; 0 when a quit ended it.
EM_ASYNC_JS(int, page_box_closed, (int box), { return await DraveloPage.boxClosed(box); });
// clang-format on

} // namespace

BoxResult WebPlatform::message_box(SystemWindow /*owner*/, const char* text, const char* caption,
                                   std::uint32_t style) {
    // The box takes the activation from the window that had it; with 0x2000 (or 0x1000) no
    // window of the program takes input until it has gone. The page's box is modal to the whole
    // page in any case. Once it has gone no window of the program is active: what to activate
    // then is the core's to say, as on a system that leaves no window active after a box.
    const SystemWindow was_active = active_;
    std::vector<SystemWindow> disabled;
    if ((style & (box_style::kTaskModal | box_style::kSystemModal)) != 0) {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            const auto each = static_cast<SystemWindow>(i + 1);
            if (slots_[i].exists && slots_[i].kind == ControlKind::window && is_enabled(each)) {
                set_enabled(each, false);
                disabled.push_back(each);
            }
        }
    }
    // Deactivated before the box takes the focus, so that the core notes where the focus was.
    if (was_active != SystemWindow::none) {
        set_active(was_active, false);
    }
    ++open_boxes_;
    const int box = page_open_box(text != nullptr ? text : "", caption != nullptr ? caption : "",
                                  static_cast<int>(style));
    const int result = page_box_closed(box);
    --open_boxes_;
    for (const SystemWindow each : disabled) {
        set_enabled(each, true);
    }
    return static_cast<BoxResult>(result); // 0, failed, when a quit ended it
}

} // namespace dravelo::web
