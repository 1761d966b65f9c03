#include "tests/scenarios/player.h"

#include <string>

namespace dravelo::scenarios {

Player::Player(const Scenario& scenario, GameDriver& driver)
    : scenario_(scenario), driver_(driver) {}

void Player::prepare() {
    for (const SetUptime& setting : scenario_.setup) {
        record(setting);
        driver_.set_uptime(setting.milliseconds);
    }
}

void Player::started() {
    record(Start{});
    ++depth_;
    record_state();
    --depth_;
}

bool Player::play_next() {
    if (next_step_ >= scenario_.steps.size() || !driver_.running()) {
        return false;
    }
    play(scenario_.steps[next_step_++]);
    return next_step_ < scenario_.steps.size() && driver_.running();
}

void Player::ended(std::optional<int> exit_code) {
    depth_ = 0; // a fatal error may have ended the game in the middle of a step
    record(Exit{exit_code});
}

BoxAnswer Player::box_opened(const BoxSeen& box) {
    record(Box{box});
    // A box the scenario does not expect is closed with its OK button.
    const BoxScript script =
        next_box_ < scenario_.box_scripts.size() ? scenario_.box_scripts[next_box_] : BoxScript{};
    ++next_box_;
    ++depth_;
    for (const Action& attempt : script.tries) {
        play(attempt);
    }
    record(Answer{script.answer});
    --depth_;
    return script.answer;
}

void Player::play(const Action& action) {
    std::visit([this](const auto& a) { record(a); }, action);
    ++depth_;
    struct Act {
        Player& player;
        void operator()(const SetUptime& a) const { player.driver_.set_uptime(a.milliseconds); }
        void operator()(const Start& /*start*/) const {}
        void operator()(const TypeText& a) const {
            // Keys go where the focus is; typing elsewhere would mean different things on
            // different platforms.
            const std::string focus = player.driver_.observe().focus;
            if (focus != a.control) {
                player.record(Problem{a.control + " does not hold the focus (" + focus +
                                      " does); nothing typed"});
                return;
            }
            player.driver_.type_text(a.control, a.text);
        }
        void operator()(const Click& a) const { player.driver_.click(a.control); }
        void operator()(const PressKey& a) const { player.driver_.press(a.chord); }
        void operator()(const CloseWindow& /*close*/) const { player.driver_.close_window(); }
    };
    std::visit(Act{*this}, action);
    // Setting the uptime changes nothing the player can see.
    if (!std::holds_alternative<SetUptime>(action)) {
        record_state();
    }
    --depth_;
}

void Player::record(Entry entry) {
    transcript_.push_back({depth_, std::move(entry), 0});
}

void Player::record_state() {
    if (driver_.running()) {
        record(State{driver_.observe()});
    }
}

} // namespace dravelo::scenarios
