#include "tests/web/scenario_driver.h"

#include "tests/scenarios/player.h"

#include <chrono>
#include <exception>
#include <thread>
#include <utility>

namespace dravelo::scenarios {
namespace {

using nlohmann::json;
using web_tests::Browser;
using web_tests::BrowserTrouble;

// How long the page may take to do with one input; only a page that hangs takes this long.
constexpr auto kPatience = std::chrono::seconds(15);

std::string_view key_of(Key key) {
    namespace keys = web_tests::keys;
    switch (key) {
    case Key::tab:
        return keys::kTab;
    case Key::escape:
        return keys::kEscape;
    case Key::enter:
        return keys::kEnter;
    case Key::space:
        return keys::kSpace;
    case Key::f4:
        return keys::kF4;
    case Key::left:
        return keys::kLeft;
    case Key::right:
        return keys::kRight;
    case Key::up:
        return keys::kUp;
    case Key::down:
        return keys::kDown;
    case Key::home:
        return keys::kHome;
    case Key::end:
        return keys::kEnd;
    case Key::other:
        break;
    }
    return keys::kEscape;
}

// A control of the game window by its name, which is its accessible name.
std::string control_selector(std::string_view name) {
    return ".dravelo-window .client [data-control=\"" + std::string(name) + "\"]";
}

// What the player sees, read from the page: the focus is a control of the game window only
// while no box is open, as a box takes the keyboard.
constexpr std::string_view kObserve = R"(
  const control = (name) => document.querySelector(`.dravelo-window .client [data-control="${name}"]`);
  const focused = document.activeElement;
  const inWindow = focused && focused.closest(".dravelo-window .client") &&
                   !document.querySelector("dialog[open]");
  const cheat = control("编辑框1");
  return {
    focus: inWindow ? focused.dataset.control : "none",
    bar: Math.round(control("按钮2").getBoundingClientRect().width),
    cheatShown: cheat.checkVisibility(),
    cheatText: cheat.value,
    guessText: control("猜数").value,
  };
)";

// The newest open box that the driver has not handed on yet, marked as handed now.
constexpr std::string_view kNewBox = R"(
  const open = [...document.querySelectorAll("dialog[open]")].filter((box) => !box.dataset.seen);
  if (open.length === 0) {
    return null;
  }
  const box = open[open.length - 1];
  box.dataset.seen = "1";
  const id = box.getAttribute("aria-labelledby");
  return { id, caption: document.getElementById(id).textContent,
           text: document.getElementById(box.getAttribute("aria-describedby")).textContent };
)";

} // namespace

PageDriver::PageDriver(Browser& browser, std::string page)
    : browser_(browser), page_(std::move(page)) {}

bool PageDriver::start() {
    static int loads = 0;
    try {
        // A query of its own: a fresh load of the page, never a jump within it.
        browser_.navigate(page_ + "?load=" + std::to_string(++loads) +
                          "#uptime=" + std::to_string(uptime_));
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        while (!browser_
                    .run("return typeof DraveloPage === 'object' && "
                         "DraveloPage.waitingFor() === 'input' && "
                         "document.activeElement.closest('.dravelo-window .client') !== null;")
                    .get<bool>()) {
            if (std::chrono::steady_clock::now() > deadline) {
                throw BrowserTrouble("the game window did not come up with a control focused");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    } catch (const std::exception& error) {
        abandon(error.what());
        return false;
    }
    return true;
}

std::optional<int> PageDriver::finish() {
    if (abandoned()) {
        return std::nullopt;
    }
    try {
        if (running()) {
            close_window(); // the scenario is over, the game is not: closed
            return std::nullopt;
        }
        const json code = browser_.run("const ended = document.getElementById('ended');"
                                       "return ended.hidden ? null : Number(ended.dataset.code);");
        if (code.is_null()) {
            note_trouble("the page did not say that the game has ended");
            return std::nullopt;
        }
        return code.get<int>();
    } catch (const std::exception& error) {
        note_trouble(error.what());
        return std::nullopt;
    }
}

std::string PageDriver::settle() {
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    for (;;) {
        std::string waiting = browser_.run("return DraveloPage.waitingFor();").get<std::string>();
        if (!waiting.empty()) {
            return waiting;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            throw BrowserTrouble("the page did not finish with the input");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The boxes open now that the handler has not seen yet, one after another: a box that opens as
// another closes (the second box of a correct guess) is answered too.
void PageDriver::answer_boxes() {
    while (!abandoned() && settle() == "box") {
        const json box = browser_.run(kNewBox);
        if (box.is_null()) {
            return; // only boxes that are being answered further up
        }
        const BoxSeen seen{box.at("caption").get<std::string>(), box.at("text").get<std::string>()};
        const BoxAnswer how = handler_ != nullptr ? handler_->box_opened(seen) : BoxAnswer::ok;
        if (abandoned() || !running()) {
            return;
        }
        const std::string dialog =
            "dialog[aria-labelledby=\"" + box.at("id").get<std::string>() + "\"]";
        switch (how) {
        case BoxAnswer::ok:
            click_element(dialog + " .box-buttons button");
            break;
        case BoxAnswer::enter:
            browser_.press(web_tests::keys::kEnter);
            break;
        case BoxAnswer::space:
            browser_.press(web_tests::keys::kSpace);
            break;
        case BoxAnswer::escape:
            browser_.press(web_tests::keys::kEscape);
            break;
        case BoxAnswer::close:
            click_element(dialog + " .close-box");
            break;
        }
        if (browser_.run("return document.querySelector(arguments[0]) !== null;", {dialog})
                .get<bool>()) {
            throw BrowserTrouble("the box \"" + seen.text + "\" stayed open after " +
                                 format_entry(Answer{how}));
        }
    }
}

// A click in the middle of where the element shows, hitting whatever is on top there.
void PageDriver::click_element(const std::string& selector) {
    const json at = browser_.run(R"(
      const element = document.querySelector(arguments[0]);
      if (!element) {
        return null;
      }
      const r = element.getBoundingClientRect();
      return [Math.floor(r.left + r.width / 2), Math.floor(r.top + r.height / 2)];
    )",
                                 {selector});
    if (at.is_null()) {
        throw BrowserTrouble("nothing to click at " + selector);
    }
    browser_.click_at(at.at(0).get<int>(), at.at(1).get<int>());
}

void PageDriver::set_uptime(std::uint32_t milliseconds) {
    uptime_ = milliseconds;
    if (running()) {
        (void)browser_.run("draveloTest.uptime = arguments[0];", {milliseconds});
    }
}

void PageDriver::type_text(std::string_view /*control*/, std::string_view text) {
    // The control holds the focus: the keys go there.
    play([&] { browser_.type(text); });
}

void PageDriver::click(std::string_view name) {
    play([&] { click_element(control_selector(name)); });
}

void PageDriver::press(const KeyChord& chord) {
    play([&] { browser_.press(key_of(chord.key), chord.ctrl, chord.shift, chord.alt); });
}

void PageDriver::close_window() {
    play([&] { click_element(".dravelo-window .close-box"); });
}

bool PageDriver::running() {
    if (abandoned()) {
        return false;
    }
    try {
        return browser_.run("return document.querySelector('.dravelo-window') !== null;")
            .get<bool>();
    } catch (const std::exception& error) {
        abandon(error.what());
        return false;
    }
}

Observation PageDriver::observe() {
    Observation seen;
    try {
        const json shown = browser_.run(kObserve);
        seen.focus = shown.at("focus").get<std::string>();
        seen.bar = shown.at("bar").get<std::int32_t>();
        seen.cheat_shown = shown.at("cheatShown").get<bool>();
        seen.cheat_text = shown.at("cheatText").get<std::string>();
        seen.guess_text = shown.at("guessText").get<std::string>();
    } catch (const std::exception& error) {
        abandon(error.what());
    }
    return seen;
}

Play play_in_browser(const Scenario& scenario, Browser& browser, const std::string& page) {
    PageDriver driver(browser, page);
    return play_from_outside(scenario, driver);
}

} // namespace dravelo::scenarios
