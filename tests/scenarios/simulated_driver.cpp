/*
 * Plays a scenario on the simulated platform. SimulatedDriver turns the player's actions into
 * simulator input on controls found by name in kNamedControls, and reads the game's state back as
 * an Observation. play_game queues script steps on the simulator: first one that tells the player
 * the game has started, then one per scenario step. It runs game_main on that simulator, and any
 * message box is answered through the player by a chain of answers that renews itself.
 * play_on_simulator then checks the finished play for leaked memory.
 */
#include "tests/scenarios/simulated_driver.h"

#include "game/game.h"
#include "game/game_window.h"
#include "tests/scenarios/leak_check.h"
#include "tests/scenarios/named_controls.h"
#include "tests/scenarios/player.h"
#include "tests/support/gbk.h"

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace dravelo::scenarios {
namespace {

// An unknown name throws instead of returning none, so a misspelt control in a scenario fails at
// once.
SystemWindow system_window_named(std::string_view name) {
    for (const NamedControl& control : kNamedControls) {
        if (control.name == name) {
            return testing::system_window_of(control.id);
        }
    }
    throw std::invalid_argument("no control named " + std::string(name));
}

// Answers one box through `handler` and leaves the answer for the next one, so that a box
// opened while another is open is answered too.
testing::SimulatedPlatform::BoxAnswer next_answer(testing::SimulatedPlatform& sim,
                                                  BoxHandler& handler) {
    return {BoxResult::ok, [&sim, &handler] {
                sim.box_answers.push_back(next_answer(sim, handler));
                // The box being answered is the newest one the simulator recorded.
                const auto& shown = sim.boxes.back();
                (void)handler.box_opened({testing::utf8(shown.caption), testing::utf8(shown.text)});
            }};
}

} // namespace

void SimulatedDriver::answer_boxes_with(BoxHandler& handler) {
    // Answers left from an earlier handler are dropped, so a single chain serves every box.
    sim_.box_answers.clear();
    sim_.box_answers.push_back(next_answer(sim_, handler));
}

void SimulatedDriver::set_uptime(std::uint32_t milliseconds) {
    sim_.uptime = milliseconds;
}

void SimulatedDriver::type_text(std::string_view /*control*/, std::string_view text) {
    // The simulator types bytes as the game holds them, so the UTF-8 text is turned into GBK
    // first.
    sim_.type(testing::gbk(text)); // the control holds the focus, so the keys go there
}

void SimulatedDriver::click(std::string_view control) {
    sim_.click(system_window_named(control));
}

void SimulatedDriver::press(const KeyChord& chord) {
    sim_.press(chord.key, {chord.ctrl, chord.shift, chord.alt});
}

void SimulatedDriver::close_window() {
    sim_.close_box();
}

bool SimulatedDriver::running() {
    const SystemWindow window = testing::game_window_handle();
    // No handle, or one whose window is gone, means the game is not running.
    return window != SystemWindow::none && sim_.exists(window);
}

Observation SimulatedDriver::observe() {
    Observation seen;
    const SystemWindow focus = sim_.focus();
    for (const NamedControl& control : kNamedControls) {
        // Checking the focus first keeps an empty focus from matching any control whose window
        // reads as none.
        if (focus != SystemWindow::none && testing::system_window_of(control.id) == focus) {
            seen.focus = control.name;
        }
    }
    const SystemWindow cheat_box = system_window_named("编辑框1");
    seen.bar = sim_.window(system_window_named("按钮2")).rect.width;
    seen.cheat_shown = sim_.is_visible(cheat_box);
    seen.cheat_text = testing::utf8(sim_.window(cheat_box).text);
    seen.guess_text = testing::utf8(sim_.window(system_window_named("猜数")).text);
    return seen;
}

namespace {

Transcript play_game(const Scenario& scenario) {
    testing::SimulatedPlatform sim;
    SimulatedDriver driver(sim);
    Player player(scenario, driver);
    driver.answer_boxes_with(player);
    player.prepare();

    // The message loop plays one step at a time, as it would take the player's input.
    bool outlived = false;
    std::function<void()> step = [&] {
        if (player.play_next()) {
            // The step is queued again rather than looped over, so the game's messages are handled
            // between steps.
            sim.script.push_back(step);
        } else if (driver.running()) {
            outlived = true; // the scenario is over, the game is not: end it
            sim.close_box();
        }
    };
    // This entry runs once the game's loop is up, so the player hears of the start before its
    // first step.
    sim.script.push_back([&] {
        player.started();
        sim.script.push_back(step);
    });
    const int exit_code = testing::run_on(sim, game_main);
    // A game ended by the test reports no exit code of its own.
    player.ended(outlived ? std::nullopt : std::optional<int>(exit_code));
    return player.transcript();
}

} // namespace

Play play_on_simulator(const Scenario& scenario) {
    // The list of troubles starts empty; note_leaked_blocks adds one if a block is still held.
    Play played{play_game(scenario), {}};
    note_leaked_blocks(played);
    return played;
}

} // namespace dravelo::scenarios
