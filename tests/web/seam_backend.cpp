// The seam's contract on the browser backend, in a page of its own (seam_page.html) in headless
// Chromium. The player is the harness outside (seam_test.py), which works the page through
// WebDriver with real input: this side asks it for each action and waits, through Asyncify, until
// it is done (seam_player.js). A message box is answered by the harness while the program waits in
// it, as a player answers it.
#include "platform/web/web_platform.h"
#include "tests/seam/conformance.h"

#include <array>
#include <emscripten.h>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>

namespace dravelo::seam {
namespace {

// clang-format off
// Asks the harness for one action (JSON) and waits until it has played it.
EM_ASYNC_JS(void, ask_player, (const char* request), {
    await SeamPlayer.ask(JSON.parse(UTF8ToString(request)));
});
// What the harness is to do with the next box, once it is open.
EM_JS(void, expect_box, (const char* script), {
    SeamPlayer.expectBox(JSON.parse(UTF8ToString(script)));
});
// A round trip through the browser's event loop: a frame, and a message posted from it. The frame
// comes once the browser has handed the page the input it held for it, and the message after the
// input and focus tasks queued before it, which the browser runs first.
EM_ASYNC_JS(void, browser_round_trip, (), {
    await new Promise((resolve) => requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => resolve();
        channel.port2.postMessage(0);
    }));
});
// How many events the program has taken from the page's queue so far.
EM_JS(int, events_taken, (), { return SeamPlayer.eventsTaken(); });
// The box's line and edges as the browser draws them (see `drawn_edit`), into `measured` (two
// numbers); zeros where no edit box has that handle.
EM_JS(void, measure_edit, (int handle, int* measured), {
    const input = document.querySelector(`input.edit[data-handle="${handle}"]`);
    if (!input) {
        HEAP32.set([0, 0], measured >> 2);
        return;
    }
    const style = getComputedStyle(input);
    const holder = document.createElement("div");
    holder.style.visibility = "hidden";
    const line = document.createElement("span");
    for (const property of ["fontFamily", "fontSize", "fontStyle", "fontWeight", "fontStretch"]) {
        line.style[property] = style[property];
    }
    line.textContent = "Ag";
    holder.append(line);
    input.parentElement.append(holder);
    const height = line.getBoundingClientRect().height;
    holder.remove();
    let above = 0;
    let below = 0;
    // Regular expressions as strings, without backslashes: a macro's argument takes no unmatched
    // parenthesis, and the page gets the code with its escapes undone.
    for (const shadow of style.boxShadow.split(new RegExp(",(?![^(]*[)])"))) {
        const colourless = shadow.replace(new RegExp("rgba?[(][^)]*[)]"), "");
        const lengths = (colourless.match(new RegExp("-?[0-9.]+px", "g")) || []).map(parseFloat);
        if (shadow.includes("inset") && lengths.length >= 2) {
            const spread = lengths[3] || 0;
            above = Math.max(above, lengths[1] + spread);
            below = Math.max(below, spread - lengths[1]);
        }
    }
    const edges = parseFloat(style.borderTopWidth) + parseFloat(style.borderBottomWidth) + above +
                  below;
    HEAP32.set([Math.ceil(height), Math.round(edges)], measured >> 2);
});
EM_JS(void, seam_finished, (int code), { SeamPlayer.finish(code); });
// The handles of a window's controls, the topmost first (later siblings are drawn on top).
EM_JS(int, dom_stacking, (int window, int* handles, int capacity), {
    const client = document.querySelector(`.dravelo-window[data-handle="${window}"] .client`);
    const order = client ? [...client.children].map((e) => Number(e.dataset.handle)).reverse() : [];
    order.slice(0, capacity).forEach((handle, i) => { HEAP32[(handles >> 2) + i] = handle; });
    return Math.min(order.length, capacity);
});
// clang-format on

// As page.js names the keys (`Keys`).
const char* key_name(Key key) {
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
        break;
    }
    return "F13";
}

const char* answer_name(BoxAnswer answer) {
    switch (answer) {
    case BoxAnswer::ok:
        return "ok";
    case BoxAnswer::enter:
        return "enter";
    case BoxAnswer::space:
        return "space";
    case BoxAnswer::escape:
        return "escape";
    case BoxAnswer::close:
        return "close";
    }
    return "ok";
}

std::string number(SystemWindow window) {
    return std::to_string(static_cast<std::uintptr_t>(window));
}

std::string press_request(Key key, Modifiers modifiers) {
    const auto flag = [](bool on) { return on ? "true" : "false"; };
    return std::string(R"({"action": "press", "key": ")") + key_name(key) + R"(", "shift": )" +
           flag(modifiers.shift) + R"(, "ctrl": )" + flag(modifiers.ctrl) + R"(, "alt": )" +
           flag(modifiers.alt) + "}";
}

class WebBackend;
WebBackend* the_backend = nullptr; // what the harness posts a quit to

class WebBackend final : public Backend {
  public:
    WebBackend() { the_backend = this; }
    ~WebBackend() override { the_backend = nullptr; }
    WebBackend(const WebBackend&) = delete;
    WebBackend& operator=(const WebBackend&) = delete;
    WebBackend(WebBackend&&) = delete;
    WebBackend& operator=(WebBackend&&) = delete;

    Platform& platform() override { return platform_; }

    // What the page queued is delivered as the loop would deliver it, until a round trip through
    // the browser brings nothing more. The harness returns from an action once the browser has
    // handled its input events (WebDriver waits for the page to take each); what follows from them
    // in tasks of their own (focus moving, the page's activation) is queued by the end of the
    // round trip, and what the delivery itself sets off by the end of the next.
    void settle() override {
        for (;;) {
            browser_round_trip();
            const int before = events_taken();
            platform_.dispatch_pending();
            if (events_taken() == before) {
                return;
            }
        }
    }

    void click(SystemWindow control) override {
        ask_player((R"({"action": "click", "handle": )" + number(control) + "}").c_str());
    }
    void press(Key key, Modifiers modifiers) override {
        ask_player(press_request(key, modifiers).c_str());
    }
    void type(std::string_view ascii) override {
        ask_player((R"({"action": "type", "text": ")" + std::string(ascii) + "\"}").c_str());
    }
    void click_close_box(SystemWindow window) override {
        ask_player((R"({"action": "close-box", "handle": )" + number(window) + "}").c_str());
    }
    void answer_next_box(BoxScript script) override {
        std::string while_open;
        for (const WhileOpen& each : script.while_open) {
            while_open += while_open.empty() ? "" : ", ";
            std::visit(
                [&](const auto& attempt) {
                    using Attempt = std::decay_t<decltype(attempt)>;
                    if constexpr (std::is_same_v<Attempt, ClickControl>) {
                        while_open +=
                            R"({"action": "click", "handle": )" + number(attempt.control) + "}";
                    } else if constexpr (std::is_same_v<Attempt, PressKey>) {
                        while_open += press_request(attempt.key, attempt.modifiers);
                    } else {
                        while_open += R"({"action": "post-quit", "code": )" +
                                      std::to_string(attempt.code) + "}";
                    }
                },
                each);
        }
        expect_box((R"({"whileOpen": [)" + while_open + R"(], "answer": ")" +
                    answer_name(script.answer) + "\"}")
                       .c_str());
    }

    std::vector<SystemWindow> stacking(SystemWindow window) override {
        std::array<int, 64> handles{};
        const int count = dom_stacking(static_cast<int>(window), handles.data(),
                                       static_cast<int>(handles.size()));
        std::vector<SystemWindow> order;
        order.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            order.push_back(static_cast<SystemWindow>(handles[static_cast<std::size_t>(i)]));
        }
        return order;
    }

    // The line of the box's font as the browser lays it out (an inline box of text of the font
    // the box has computed, beside it in its window), and its edges as the browser draws them:
    // its borders and the inset shadows that draw the sunken edge, above and below.
    std::optional<DrawnEdit> drawn_edit(SystemWindow edit_box) override {
        std::array<std::int32_t, 2> measured{};
        measure_edit(static_cast<int>(edit_box), measured.data());
        return DrawnEdit{measured[0], measured[1]};
    }

    void post_quit(int code) { platform_.post_quit(code); }

  private:
    web::WebPlatform platform_;
};

} // namespace

std::unique_ptr<Backend> make_backend() {
    return std::make_unique<WebBackend>();
}

} // namespace dravelo::seam

// The harness posts a quit while a box is open, as a close request that comes meanwhile would: the
// program waits in the box, and the page calls in.
extern "C" EMSCRIPTEN_KEEPALIVE void seam_post_quit(int code) {
    if (dravelo::seam::the_backend != nullptr) {
        dravelo::seam::the_backend->post_quit(code);
    }
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const int code = RUN_ALL_TESTS();
    dravelo::seam::seam_finished(code);
    return code;
}
