// What platform/web/page/page.js must hold of the C++, printed as one JSON object in the page's
// own names, for page_constants_test.py to compare with the script: the numbers of the kinds of
// control, of the keys, of the kinds of event and of the modifier bits that cross between the two,
// and the keys whose browser handling the page prevents because the core's rule may take them.
//
//   page_constants
#include "app/runtime_state.h"
#include "app/window_definition.h"
#include "app/window_rules.h"
#include "platform/platform.h"
#include "platform/web/page_events.h"
#include "tests/support/simulator.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace dravelo::testing {
namespace {

// Each of these names every value of its enumeration (-Wswitch with -Werror stops the build when
// one is missing); nullptr for a number that is none of them.

// page.js `Kind`.
const char* page_name(ControlKind kind) {
    switch (kind) {
    case ControlKind::window:
        return "window";
    case ControlKind::edit_box:
        return "edit";
    case ControlKind::label:
        return "label";
    case ControlKind::push_button:
        return "button";
    }
    return nullptr;
}

// page.js `Keys`: the browser's name of the key (KeyboardEvent.key). `other` is every key the
// page does not name (page.js `kOtherKey`).
const char* page_name(Key key) {
    switch (key) {
    case Key::tab:
        return "Tab";
    case Key::escape:
        return "Escape";
    case Key::enter:
        return "Enter";
    case Key::space:
        return " ";
    case Key::f4:
        return "F4";
    case Key::left:
        return "ArrowLeft";
    case Key::right:
        return "ArrowRight";
    case Key::up:
        return "ArrowUp";
    case Key::down:
        return "ArrowDown";
    case Key::home:
        return "Home";
    case Key::end:
        return "End";
    case Key::other:
        return nullptr;
    }
    return nullptr;
}

// page.js `EventKind`.
const char* page_name(web::EventKind kind) {
    switch (kind) {
    case web::EventKind::click:
        return "click";
    case web::EventKind::key:
        return "key";
    case web::EventKind::close:
        return "close";
    case web::EventKind::changed:
        return "changed";
    case web::EventKind::page_focus:
        return "pageFocus";
    case web::EventKind::page_blur:
        return "pageBlur";
    }
    return nullptr;
}

// The page's names of an enumeration and their numbers, as a JSON object. The numbers are small:
// every one of them crosses in a byte's range.
template <typename Enum> std::string numbered_names() {
    std::string json = "{";
    for (int number = 0; number <= 255; ++number) {
        if (const char* name = page_name(static_cast<Enum>(number))) {
            json += (json.size() > 1 ? ", \"" : "\"") + std::string(name) +
                    "\": " + std::to_string(number);
        }
    }
    return json + "}";
}

// The page's names of `keys`, as a JSON array; null for a number that is no key.
std::string key_names(const std::vector<Key>& keys) {
    std::string json = "[";
    for (const Key key : keys) {
        const char* name = page_name(key);
        json += json.size() > 1 ? ", " : "";
        json += name != nullptr ? "\"" + std::string(name) + "\"" : "null";
    }
    return json + "]";
}

// Every key the page names, in the order of their numbers: page.js `Keys`.
std::vector<Key> named_keys() {
    std::vector<Key> keys;
    keys.reserve(static_cast<std::size_t>(Key::other));
    for (int number = 0; number < static_cast<int>(Key::other); ++number) {
        keys.push_back(static_cast<Key>(number));
    }
    return keys;
}

// A window on which the core's key rule can do all it does: Esc closes it, Enter moves the focus,
// and there is a control to move it to.
constexpr WindowId kWindow = 0x52010009;
constexpr std::uint32_t kShownTabStop = kVisibleFlag | kTabStopFlag;
// clang-format off
constexpr std::array<Entry, 3> kEntries{{
    {ControlKind::window,      "",  0x06010000, {0,  0, 200, 100}, "", kVisibleFlag,  0, "w", {}},
    {ControlKind::edit_box,    "e", 0x16010301, {0,  0,  80,  20}, "", kShownTabStop, 0, "",  {}},
    {ControlKind::push_button, "b", 0x16010302, {90, 0,  80,  20}, "", kShownTabStop, 0, "b", {}},
}};
// clang-format on
constexpr std::array kDefinitions{
    WindowDefinition{kWindow, kEntries, /*escape_closes=*/true, /*enter_moves_focus=*/true}};

// Whether the core's key rule (app/keyboard.cpp) takes `key` with `modifiers` in that window.
bool core_takes(Key key, Modifiers modifiers) {
    SimulatedPlatform sim;
    bool taken = false;
    sim.script.emplace_back([&taken, key, modifiers] {
        taken = handle_key_down(*find_window(kWindow), key, modifiers);
    });
    sim.script.emplace_back([&sim] { sim.close_box(); }); // unless the key closed it
    run_window_on(sim, kDefinitions, {}, kWindow);
    return taken;
}

// The keys that the core's rule takes for itself with some modifiers: page.js `kCoreKeys`.
std::vector<Key> core_keys() {
    std::vector<Key> keys;
    for (const Key key : named_keys()) {
        for (unsigned bits = 0; bits < 8; ++bits) {
            if (core_takes(key, {(bits & 1U) != 0, (bits & 2U) != 0, (bits & 4U) != 0})) {
                keys.push_back(key);
                break;
            }
        }
    }
    return keys;
}

void print() {
    std::printf("{\"Kind\": %s,\n \"Keys\": %s,\n \"kOtherKey\": %d,\n \"EventKind\": %s,\n"
                " \"kShift\": %d, \"kCtrl\": %d, \"kAlt\": %d,\n \"kCoreKeys\": %s}\n",
                numbered_names<ControlKind>().c_str(), key_names(named_keys()).c_str(),
                static_cast<int>(Key::other), numbered_names<web::EventKind>().c_str(), web::kShift,
                web::kCtrl, web::kAlt, key_names(core_keys()).c_str());
}

} // namespace
} // namespace dravelo::testing

int main() {
    dravelo::testing::print();
    return 0;
}
