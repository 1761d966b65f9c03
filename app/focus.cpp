#include "app/window_rules.h"

#include <algorithm>
#include <functional>

namespace dravelo {
namespace {

bool can_hold_focus(ControlKind kind) noexcept {
    return kind == ControlKind::edit_box || kind == ControlKind::push_button;
}

bool is_focus_candidate(const ControlRecord& record) {
    return can_hold_focus(record.entry->kind) && (record.flags & kTabStopFlag) != 0 &&
           has_system_window(record) && platform().is_visible(record.system_window) &&
           platform().is_enabled(record.system_window);
}

} // namespace

CoreVector<ControlRecord*> focus_order(LoadedWindow& window) {
    CoreVector<ControlRecord*> order;
    for (auto record = window.records.begin() + 1; record != window.records.end(); ++record) {
        if (is_focus_candidate(*record)) {
            order.push_back(&*record);
        }
    }
    // The records lie in table order in one vector, so among equal tab-order values the later
    // entry is the higher address. A total order needs no stable sort, whose buffer would come
    // from operator new rather than the core's heap.
    std::sort(order.begin(), order.end(), [](const ControlRecord* a, const ControlRecord* b) {
        if (a->entry->tab_order != b->entry->tab_order) {
            return a->entry->tab_order < b->entry->tab_order;
        }
        return std::greater<>{}(a, b);
    });
    return order;
}

void move_focus(LoadedWindow& window, bool forward) {
    const SystemWindow focused = platform().focus();
    if (focused == window.records.front().system_window) {
        return; // the window itself holds the focus: Tab goes nowhere
    }
    const CoreVector<ControlRecord*> order = focus_order(window);
    if (order.empty()) {
        return;
    }
    const auto current =
        std::find_if(order.begin(), order.end(),
                     [focused](const ControlRecord* r) { return r->system_window == focused; });
    const ControlRecord* next = nullptr;
    if (current == order.end()) {
        next = forward ? order.front() : order.back();
    } else if (forward) {
        next = current + 1 == order.end() ? order.front() : *(current + 1);
    } else {
        next = current == order.begin() ? order.back() : *(current - 1);
    }
    platform().set_focus(next->system_window);
}

void note_deactivation(LoadedWindow& window) {
    const SystemWindow focused = platform().focus();
    for (const ControlRecord& record : window.records) {
        if (&record != &window.records.front() && record.system_window == focused &&
            focused != SystemWindow::none) {
            window.focus_at_deactivation = focused;
            return;
        }
    }
}

void focus_on_activation(LoadedWindow& window) {
    raise_event(window.definition->id, 0, event::kGotFocus);
    // Back to where the focus was, unless that control has gone or can no longer take it: a
    // hidden or disabled control would swallow the player's keys unseen. Where no control can
    // take it, the window keeps it itself.
    const CoreVector<ControlRecord*> order = focus_order(window);
    if (order.empty()) {
        platform().set_focus(window.records.front().system_window);
        return;
    }
    const auto previous = std::find_if(order.begin(), order.end(), [&](const ControlRecord* r) {
        return r->system_window == window.focus_at_deactivation;
    });
    platform().set_focus((previous != order.end() ? *previous : order.front())->system_window);
}

} // namespace dravelo
