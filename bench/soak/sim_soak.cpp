// The soak on the simulated platform: 100,000 scripted guesses, cheat presses and Tab moves,
// each delivered by the game's message loop as one step of the player's script.
#include "app/properties.h"
#include "bench/soak/soak_meter.h"
#include "bench/soak/soak_script.h"
#include "game/game.h"
#include "game/game_window.h"
#include "tests/support/gbk.h"
#include "tests/support/simulator.h"

#include <cstdio>
#include <cstdlib>

namespace dravelo::soak {
namespace {

namespace gw = game_window;
using testing::SimulatedPlatform;
using testing::system_window_of;

constexpr std::size_t kActions = 100'000;

class SimulatedSoak {
  public:
    int run() {
        sim_.uptime = 12345;
        queue(0);
        const int code = testing::run_on(sim_, game_main);
        if (code != 0) {
            (void)std::fprintf(stderr, "the game ended with %d\n", code);
            return EXIT_FAILURE;
        }
        return meter_.report();
    }

  private:
    void queue(std::size_t step) {
        sim_.script.push_back([this, step] { play(step); });
    }

    void play(std::size_t step) {
        if (step == kActions) {
            sim_.press(Key::escape);
            return;
        }
        const Action action = action_at(step);
        const bool took_effect = perform(action, step);
        // The platform's own record of calls and boxes would grow with the soak: it is the
        // harness's memory, not the game's.
        meter_.count_boxes(sim_.boxes.size());
        sim_.boxes.clear();
        sim_.calls.clear();
        meter_.after_action(step, action, took_effect);
        sim_.uptime += 7; // the next correct guess draws another number
        queue(step + 1);
    }

    bool perform(Action action, std::size_t step) {
        const SystemWindow guess_box = system_window_of(gw::猜数);
        if (action == Action::cheat) {
            const SystemWindow cheat_box = system_window_of(gw::编辑框1);
            const bool was_shown = sim_.is_visible(cheat_box);
            sim_.click(system_window_of(gw::作弊));
            return sim_.is_visible(cheat_box) != was_shown;
        }
        if (action == Action::tab) {
            const SystemWindow before = sim_.focus();
            sim_.press(Key::tab);
            return sim_.focus() != before;
        }
        const std::string guess = testing::gbk(
            guess_for(action, read_int_property(gw::kId, gw::按钮2, property::kWidth), step));
        sim_.click(guess_box);
        if (action == Action::long_text) {
            sim_.set_content(guess_box, guess); // pasted
        } else {
            sim_.type(guess);
        }
        sim_.click(system_window_of(gw::按钮1));
        return !sim_.boxes.empty() && sim_.window(guess_box).text.empty();
    }

    SimulatedPlatform sim_;
    SoakMeter meter_{"simulated platform", kActions};
};

} // namespace
} // namespace dravelo::soak

int main() {
    dravelo::soak::SimulatedSoak soak;
    return soak.run();
}
