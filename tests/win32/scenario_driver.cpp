#include "tests/win32/scenario_driver.h"

#include "tests/scenarios/named_controls.h"
#include "tests/scenarios/player.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace dravelo::scenarios {
namespace {

using win32_tests::RemoteGame;
using win32_tests::virtual_key_of;

} // namespace

Win32Driver::Win32Driver(std::string program) : program_(std::move(program)) {
    if (!block_.ready()) {
        note_trouble(block_.trouble());
    }
}

Win32Driver::~Win32Driver() {
    game_.reset(); // before the block it reads
}

bool Win32Driver::start() {
    if (!block_.ready()) {
        return false;
    }
    try {
        game_ = std::make_unique<RemoteGame>(program_, block_.name());
    } catch (const std::exception& error) {
        note_trouble(error.what());
        return false;
    }
    return true;
}

std::optional<int> Win32Driver::finish() {
    if (game_ == nullptr || abandoned()) {
        return std::nullopt;
    }
    if (game_->running()) {
        game_.reset(); // the scenario is over, the game is not: closed
        return std::nullopt;
    }
    const std::optional<DWORD> code = game_->wait_for_exit();
    if (!code) {
        note_trouble("the process still ran long after its window closed");
        return std::nullopt;
    }
    return static_cast<int>(*code);
}

void Win32Driver::end_game() {
    game_.reset(); // ends it, with whatever box is open
}

HWND Win32Driver::control(std::string_view name) const {
    for (const NamedControl& each : kNamedControls) {
        if (each.name == name) {
            return game_->control(static_cast<int>(each.id));
        }
    }
    return nullptr;
}

// The boxes open now that the handler has not seen yet, one after another: a box that opens as
// another closes (the second box of a correct guess) is answered too.
void Win32Driver::answer_boxes() {
    while (running()) {
        std::vector<HWND> boxes = game_->open_boxes();
        std::erase_if(boxes, [&](HWND box) {
            return std::find(answering_.begin(), answering_.end(), box) != answering_.end();
        });
        if (boxes.empty()) {
            return;
        }
        HWND const box = boxes.front();
        // A player reads the box once it is up and has taken the activation from the game.
        game_->wait_until_answerable(box);
        const BoxSeen seen{RemoteGame::caption(box), RemoteGame::box_text(box)};
        answering_.push_back(box);
        const BoxAnswer how = handler_ != nullptr ? handler_->box_opened(seen) : BoxAnswer::ok;
        answering_.pop_back();
        if (!running() || IsWindow(box) == FALSE) {
            continue; // ended meanwhile
        }
        game_->wait_until_answerable(box); // what was tried meanwhile may have moved the focus
        switch (how) {
        case BoxAnswer::ok:
            game_->click(GetDlgItem(box, IDOK));
            break;
        case BoxAnswer::enter:
            game_->press(VK_RETURN);
            break;
        case BoxAnswer::space:
            game_->press(VK_SPACE);
            break;
        case BoxAnswer::escape:
            game_->press(VK_ESCAPE);
            break;
        case BoxAnswer::close:
            game_->click_close_box(box);
            break;
        }
        if (!win32_tests::wait_until([&] { return IsWindow(box) == FALSE; })) {
            throw win32_tests::GameTrouble("the box \"" + seen.text + "\" stayed open after " +
                                           format_entry(Answer{how}));
        }
        // The window system gives the activation back to the game's window (or to a box that
        // opens as this one closes) a moment after the box has gone, and the window its focus
        // with it: a player reads the game once it has. Where it never comes, the state recorded
        // next says so.
        win32_tests::wait_until([&] { return !running() || game_->active() != nullptr; });
        game_->settle();
    }
}

void Win32Driver::set_uptime(std::uint32_t milliseconds) {
    block_.set_uptime(milliseconds);
}

void Win32Driver::type_text(std::string_view /*control*/, std::string_view text) {
    // The control holds the focus: the keys go there.
    play([&] { game_->type(text); });
}

void Win32Driver::click(std::string_view name) {
    play([&] {
        HWND const target = control(name);
        if (target == nullptr) {
            throw win32_tests::GameTrouble("no control " + std::string(name) + " to click");
        }
        game_->click(target);
    });
}

void Win32Driver::press(const KeyChord& chord) {
    unsigned modifiers = win32_tests::kNoModifier;
    modifiers |= chord.shift ? win32_tests::kShift : 0U;
    modifiers |= chord.ctrl ? win32_tests::kCtrl : 0U;
    modifiers |= chord.alt ? win32_tests::kAlt : 0U;
    play([&] { game_->press(virtual_key_of(chord.key), modifiers); });
}

void Win32Driver::close_window() {
    play([&] { game_->click_close_box(game_->window()); });
}

bool Win32Driver::running() {
    return !abandoned() && game_ != nullptr && game_->running();
}

Observation Win32Driver::observe() {
    Observation seen;
    if (game_ == nullptr) {
        return seen;
    }
    try {
        HWND const focused = game_->focus();
        for (const NamedControl& each : kNamedControls) {
            if (focused != nullptr && control(each.name) == focused) {
                seen.focus = std::string(each.name);
            }
        }
        const RECT bar = RemoteGame::outer_rect(control("按钮2"));
        seen.bar = bar.right - bar.left;
        HWND const cheat_box = control("编辑框1");
        seen.cheat_shown = IsWindowVisible(cheat_box) != FALSE;
        seen.cheat_text = RemoteGame::text(cheat_box);
        seen.guess_text = RemoteGame::text(control("猜数"));
    } catch (const std::exception& error) {
        abandon(error.what());
    }
    return seen;
}

Play play_on_win32(const Scenario& scenario, const std::string& program) {
    Win32Driver driver(program);
    return play_from_outside(scenario, driver);
}

} // namespace dravelo::scenarios
