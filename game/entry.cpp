#include "game/game.h"
#include "game/game_window.h"
#include "game/program.h"

#include <array>
#include <cfenv>

namespace dravelo {
namespace {

constexpr std::array kHandlers{
    HandlerBinding{game_window::kDrawHiddenNumber, draw_hidden_number},
    HandlerBinding{game_window::kCheckGuess, check_guess},
    HandlerBinding{game_window::kToggleCheat, toggle_cheat},
};

void prepare() {}     // the game needs no preparation
void end_routine() {} // nor anything at its end

} // namespace

std::span<const HandlerBinding> game_handlers() noexcept {
    return kHandlers;
}

int game_main() {
    init_runtime(game_window::definitions(), game_handlers());
    // Round to nearest, every floating-point exception masked, full precision.
    std::fesetenv(FE_DFL_ENV);
    prepare();
    register_exit_routine(end_routine);
    open_window(game_window::kId);
    run_message_loop();
    return 0;
}

int play_game(Platform& platform) {
    return run_program(platform, game_main);
}

} // namespace dravelo
