// The tests every scenario runner passes, written once: each game of the scenario directory goes
// as written, and the games of `wrong_games()` are each reported where they part. A runner's test
// file only says how to play a game on its platform, and registers these for it.
#pragma once

#include "tests/scenarios/player.h"
#include "tests/scenarios/scenario.h"

#include <filesystem>
#include <functional>
#include <string_view>

namespace dravelo::scenarios {

// Plays one game on a fresh start of the runner's platform.
using Runner = std::function<Play(const Scenario&)>;

// Registers, for the runner of `platform` ("Qt", "Win32", "Web"; "" for the simulated one), one
// `<platform>Games/ScenarioGame.GoesAsWritten/<file>` for each scenario file of `directory` and
// `<platform>ScenarioRunner.ReportsWhereAGameGoesOtherwise`. Either fails on a difference in the
// transcript and on any trouble the runner noted. Called before RUN_ALL_TESTS, so that the files
// are listed with the tests and a new one needs no rebuild; returns true.
bool register_runner_tests(std::string_view platform, const std::filesystem::path& directory,
                           const Runner& runner);

} // namespace dravelo::scenarios
