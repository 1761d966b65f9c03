// The contract of platform/platform.h, call by call, with the timings the core relies on: one
// suite, run against every backend. A backend's test program links the suite and defines
// `make_backend()`, which gives the suite its platform and a player that works it through the
// window system's own input, as a player would.
#pragma once

#include "platform/platform.h"
#include "tests/scenarios/scenario.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace dravelo::seam {

// How the player closes a message box: the scenarios' ways.
using scenarios::BoxAnswer;

// What happens while a box is open, before the player answers it: the player clicks a control or
// presses a key, or the program posts a quit (as when a window's close request comes meanwhile).
struct ClickControl {
    SystemWindow control;
};
struct PressKey {
    Key key;
    Modifiers modifiers;
};
struct PostQuit {
    int code;
};
using WhileOpen = std::variant<ClickControl, PressKey, PostQuit>;

struct BoxScript {
    std::vector<WhileOpen> while_open;
    BoxAnswer answer = BoxAnswer::ok; // unless a quit has ended the box first
};

// An edit box as the window system draws it, measured the window system's own way: the height of
// a line of the font the box draws its text in, and its edges above and below that line together.
struct DrawnEdit {
    std::int32_t line = 0;
    std::int32_t edges = 0;
};

// A backend under test: its platform, and a player. Each action returns once the window system
// has taken the input; what the platform reports of it may come then, or only when `settle` lets
// the window system deliver it, as the program's message loop would.
class Backend {
  public:
    Backend() = default;
    virtual ~Backend() = default;
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;
    Backend(Backend&&) = delete;
    Backend& operator=(Backend&&) = delete;

    [[nodiscard]] virtual Platform& platform() = 0;
    // Lets the window system deliver what it has pending, as the message loop would: input given
    // before, an activation that a window manager grants late. Returns once nothing more comes.
    virtual void settle() = 0;

    // The player.
    virtual void click(SystemWindow control) = 0;         // the left button on its middle
    virtual void press(Key key, Modifiers modifiers) = 0; // to whatever holds the keyboard
    virtual void type(std::string_view ascii) = 0;        // into the focused edit box
    virtual void click_close_box(SystemWindow window) = 0;
    // The next message box to open is answered so, once it is open and takes input. Said right
    // before the call that opens the box.
    virtual void answer_next_box(BoxScript script) = 0;

    // What the window system shows: the controls of `window`, the topmost first.
    [[nodiscard]] virtual std::vector<SystemWindow> stacking(SystemWindow window) = 0;
    // How the window system draws the shown edit box `edit_box`, read from what it draws and never
    // from the backend's own reckoning; nothing where no window system draws it.
    [[nodiscard]] virtual std::optional<DrawnEdit> drawn_edit(SystemWindow edit_box) = 0;
};

// Defined by each backend's test program.
[[nodiscard]] std::unique_ptr<Backend> make_backend();

} // namespace dravelo::seam
