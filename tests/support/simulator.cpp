#include "tests/support/simulator.h"

#include "app/runtime_state.h"
#include "game/game_window.h"

namespace dravelo::testing {

int run_on(SimulatedPlatform& sim, EntryRoutine entry) {
    try {
        return run_program(sim, entry);
    } catch (const ProcessExit& exit) {
        return exit.code;
    }
}

int run_window_on(SimulatedPlatform& sim, std::span<const WindowDefinition> definitions,
                  std::span<const HandlerBinding> handlers, WindowId window) {
    // An entry routine takes no arguments: it finds them here.
    static std::span<const WindowDefinition> program_definitions;
    static std::span<const HandlerBinding> program_handlers;
    static WindowId program_window = 0;
    program_definitions = definitions;
    program_handlers = handlers;
    program_window = window;
    return run_on(sim, [] {
        init_runtime(program_definitions, program_handlers);
        open_window(program_window);
        run_message_loop();
        return 0;
    });
}

SystemWindow system_window_of(ControlId control) {
    LoadedWindow* window = find_window(game_window::kId);
    const ControlRecord* record = window != nullptr ? find_record(*window, control) : nullptr;
    return record != nullptr ? record->system_window : SystemWindow::none;
}

SystemWindow game_window_handle() {
    return system_window_of(game_window::kWindowEntryId);
}

} // namespace dravelo::testing
