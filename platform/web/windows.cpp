// Windows and controls: creating, placing, showing, texts, focus and activation. Each is an
// element of the page (page.js); GBK texts go to the page as bytes, which it decodes.
#include "platform/classic_window.h"
#include "platform/web/gbk_codec.h"
#include "platform/web/web_platform.h"

#include <algorithm>
#include <emscripten.h>
#include <vector>

namespace dravelo::web {
namespace {

int handle_number(SystemWindow window) {
    return static_cast<int>(window);
}

const char* or_empty(const char* text) {
    return text != nullptr ? text : "";
}

// clang-format off
// Texts arrive as NUL-terminated GBK bytes; the page decodes them (page.js, `DraveloPage.gbk`).
EM_JS(double, text_width, (int pixels, const char* text), {
    return DraveloPage.textWidth(pixels, DraveloPage.gbk(text));
});
EM_JS(int, line_height, (int pixels), { return DraveloPage.lineHeight(pixels); });
EM_JS(void, page_create_window, (int handle, const char* title, int left, int top, int width,
                                 int height, int pixels), {
    DraveloPage.createWindow(handle, DraveloPage.gbk(title), left, top, width, height, pixels);
});
// The tab stops are the core's: it moves the focus itself.
EM_JS(void, page_create_control, (int handle, int parent, int kind, const char* name, int left,
                                  int top, int width, int height, const char* text, bool disabled), {
    DraveloPage.createControl(handle, parent, kind, DraveloPage.gbk(name), left, top, width,
                              height, DraveloPage.gbk(text), disabled);
});
EM_JS(void, page_destroy, (int handle), { DraveloPage.destroy(handle); });
EM_JS(void, page_place_below, (int handle, int above), { DraveloPage.placeBelow(handle, above); });
EM_JS(int, page_stacking, (int window, int* handles, int capacity), {
    const order = DraveloPage.stacking(window).slice(0, capacity);
    HEAP32.set(order, handles >> 2);
    return order.length;
});
EM_JS(void, page_name_by, (int handle, int label), { DraveloPage.nameBy(handle, label); });
EM_JS(void, page_show, (int handle, bool shown), { DraveloPage.show(handle, shown); });
EM_JS(bool, page_is_visible, (int handle), { return DraveloPage.isVisible(handle); });
EM_JS(void, page_set_enabled, (int handle, bool enabled), {
    DraveloPage.setEnabled(handle, enabled);
});
EM_JS(bool, page_is_enabled, (int handle), { return DraveloPage.isEnabled(handle); });
EM_JS(void, page_rect, (int handle, int* rect), {
    const r = DraveloPage.rect(handle);
    HEAP32.set([r.left, r.top, r.width, r.height], rect >> 2);
});
EM_JS(void, page_set_rect, (int handle, int left, int top, int width, int height), {
    DraveloPage.setRect(handle, left, top, width, height);
});
EM_JS(void, page_set_text, (int handle, const char* text), {
    DraveloPage.setText(handle, DraveloPage.gbk(text));
});
EM_JS(void, page_set_focus, (int handle), { DraveloPage.setFocus(handle); });
EM_JS(int, page_focus, (), { return DraveloPage.focus(); });
EM_JS(bool, page_has_focus, (), { return DraveloPage.pageHasFocus(); });
// clang-format on

} // namespace

SystemWindow WebPlatform::create_window(const WindowDescription& description) {
    font_pixels_ = classic::fitting_font_pixels(description.controls, text_width);
    slots_.push_back({ControlKind::window, SystemWindow::none, true});
    const auto handle = static_cast<SystemWindow>(slots_.size());
    const Rect& outer = description.outer;
    page_create_window(handle_number(handle), or_empty(description.title), outer.left, outer.top,
                       outer.width, outer.height, font_pixels_);
    return handle;
}

SystemWindow WebPlatform::create_control(SystemWindow parent,
                                         const ControlDescription& description) {
    const Slot* owner = slot(parent);
    if (owner == nullptr || description.kind == ControlKind::window) {
        return SystemWindow::none;
    }
    slots_.push_back({description.kind, parent, true});
    const auto handle = static_cast<SystemWindow>(slots_.size());
    const Rect& outer = description.outer;
    page_create_control(handle_number(handle), handle_number(parent),
                        static_cast<int>(description.kind), or_empty(description.name), outer.left,
                        outer.top, std::max(outer.width, 0), std::max(outer.height, 0),
                        or_empty(description.text), description.disabled);
    return handle;
}

void WebPlatform::destroy(SystemWindow window) {
    if (slot(window) == nullptr) {
        return;
    }
    // Gone at once for the core, the window with every control in it.
    std::vector<std::size_t> doomed;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        if (top_level_of(static_cast<SystemWindow>(i + 1)) == window) {
            doomed.push_back(i);
        }
    }
    for (const std::size_t index : doomed) {
        slots_[index].exists = false;
    }
    if (active_ == window) {
        active_ = SystemWindow::none;
    }
    page_destroy(handle_number(window));
}

bool WebPlatform::exists(SystemWindow window) {
    return slot(window) != nullptr;
}

void WebPlatform::place_below(SystemWindow control, SystemWindow above) {
    if (const Slot* placed = slot(control)) {
        page_place_below(handle_number(control), slot(above) != nullptr ? handle_number(above) : 0);
        name_edit_boxes(placed->parent);
    }
}

// Each edit box is named for a screen reader by the label that classic::naming_label finds above
// it in the page's stacking; the page names it by that label's element, so the name follows the
// label's text.
void WebPlatform::name_edit_boxes(SystemWindow window) {
    std::vector<int> stacked(slots_.size());
    stacked.resize(static_cast<std::size_t>(
        page_stacking(handle_number(window), stacked.data(), static_cast<int>(stacked.size()))));
    std::vector<ControlKind> kinds;
    kinds.reserve(stacked.size());
    for (const int each : stacked) {
        const Slot* found = slot(static_cast<SystemWindow>(each));
        kinds.push_back(found != nullptr ? found->kind : ControlKind::window);
    }
    for (std::size_t i = 0; i < stacked.size(); ++i) {
        if (kinds[i] == ControlKind::edit_box) {
            const auto label = classic::naming_label(kinds, i);
            page_name_by(stacked[i], label ? stacked[*label] : 0);
        }
    }
}

void WebPlatform::show(SystemWindow window, ShowMode mode) {
    const Slot* shown = slot(window);
    if (shown == nullptr) {
        return;
    }
    page_show(handle_number(window), mode != ShowMode::hide);
    if (shown->kind == ControlKind::window) {
        if (mode == ShowMode::hide) {
            set_active(window, false);
        } else if (mode == ShowMode::show && open_boxes_ == 0) {
            set_active(window, true); // the page's one window: activated at once, as on Win32
        }
    }
}

bool WebPlatform::is_visible(SystemWindow window) {
    return slot(window) != nullptr && page_is_visible(handle_number(window));
}

void WebPlatform::set_enabled(SystemWindow window, bool enabled) {
    if (slot(window) != nullptr) {
        page_set_enabled(handle_number(window), enabled);
    }
}

bool WebPlatform::is_enabled(SystemWindow window) {
    return slot(window) != nullptr && page_is_enabled(handle_number(window));
}

Rect WebPlatform::outer_rect(SystemWindow window) {
    if (slot(window) == nullptr) {
        return {};
    }
    std::int32_t rect[4] = {};
    page_rect(handle_number(window), rect);
    return {rect[0], rect[1], rect[2], rect[3]};
}

void WebPlatform::set_outer_rect(SystemWindow window, Rect rect) {
    if (slot(window) != nullptr) {
        page_set_rect(handle_number(window), rect.left, rect.top, std::max(rect.width, 0),
                      std::max(rect.height, 0));
    }
}

std::int32_t WebPlatform::minimum_edit_height() {
    return line_height(font_pixels_) + 2 * classic::kEditEdge;
}

// Texts.

std::size_t WebPlatform::text_length(SystemWindow window) {
    return slot(window) != nullptr ? shown_text(handle_number(window)).size() : 0;
}

std::size_t WebPlatform::get_text(SystemWindow window, char* buffer, std::size_t capacity) {
    return copy_for_get_text(slot(window) != nullptr ? shown_text(handle_number(window)) : "",
                             buffer, capacity);
}

void WebPlatform::set_text(SystemWindow window, const char* text) {
    const Slot* found = slot(window);
    if (found == nullptr) {
        return;
    }
    page_set_text(handle_number(window), or_empty(text)); // an edit box's caret goes before it
    if (found->kind == ControlKind::edit_box) {
        events().on_content_changed(window); // before set_text returns
    }
}

// Focus.

void WebPlatform::set_focus(SystemWindow window) {
    if (slot(window) != nullptr) {
        page_set_focus(handle_number(window));
    }
}

SystemWindow WebPlatform::focus() {
    // As GetFocus: the focused control of the active window, none while no window of ours is.
    if (active_ == SystemWindow::none) {
        return SystemWindow::none;
    }
    const auto focused = static_cast<SystemWindow>(page_focus());
    return slot(focused) != nullptr ? focused : SystemWindow::none;
}

// Activation.

bool WebPlatform::any_window_active() {
    return active_ != SystemWindow::none && page_has_focus();
}

void WebPlatform::activate(SystemWindow window) {
    const Slot* found = slot(window);
    if (found != nullptr && found->kind == ControlKind::window && open_boxes_ == 0 &&
        page_is_visible(handle_number(window))) {
        set_active(window, true);
    }
}

// Reports a change of activation to the core, as the window system reports it: the window that
// loses it first, while it still holds the focus, so that the core notes where the focus was.
void WebPlatform::set_active(SystemWindow window, bool active) {
    if (active == (active_ == window)) {
        return;
    }
    if (active_ != SystemWindow::none) {
        events().on_deactivated(active_);
        active_ = SystemWindow::none;
    }
    if (active) {
        active_ = window;
        events().on_activated(window);
    }
}

} // namespace dravelo::web
