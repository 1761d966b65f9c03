// The message box: a modal <dialog> of the page, laid out and labelled as a Win32 one. The core
// waits in `message_box` until the player has closed it, through Asyncify.
#include "platform/classic_window.h"
#include "platform/web/web_platform.h"

#include <emscripten.h>
#include <string>
#include <vector>

namespace dravelo::web {
namespace {

// clang-format off
// The buttons' captions (UTF-8, one a line) and results, the default and Esc buttons' indexes (-1:
// none) and the icon (`classic::BoxIcon`).
EM_JS(int, page_open_box, (const char* text, const char* caption, const char* labels,
                           const int* results, int count, int default_button, int escape_button,
                           int icon), {
    const captions = UTF8ToString(labels).split("\n").slice(0, count);
    const buttons = captions.map((label, i) => [label, HEAP32[(results >> 2) + i]]);
    return DraveloPage.openBox(DraveloPage.gbk(text), DraveloPage.gbk(caption),
                               { buttons, defaultButton: default_button,
                                 escapeButton: escape_button, icon });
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
    if (classic::box_layout(style).program_modal) {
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
    const classic::BoxLayout layout = classic::box_layout(style);
    std::string labels;
    std::vector<int> results;
    int escape_button = -1;
    for (const classic::BoxButton& button : layout.buttons) {
        labels += (results.empty() ? "" : "\n") + std::string(button.caption);
        if (&button == layout.escape_button) {
            escape_button = static_cast<int>(results.size());
        }
        results.push_back(static_cast<int>(button.result));
    }
    ++open_boxes_;
    const int box = page_open_box(text != nullptr ? text : "", caption != nullptr ? caption : "",
                                  labels.c_str(), results.data(), static_cast<int>(results.size()),
                                  static_cast<int>(layout.default_button), escape_button,
                                  static_cast<int>(layout.icon));
    const int result = page_box_closed(box);
    --open_boxes_;
    for (const SystemWindow each : disabled) {
        set_enabled(each, true);
    }
    return static_cast<BoxResult>(result); // 0, failed, when a quit ended it
}

} // namespace dravelo::web
