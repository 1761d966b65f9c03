// Every game of the scenario directory, played on the simulated platform.
#include "tests/scenarios/runner_checks.h"
#include "tests/scenarios/scenario.h"
#include "tests/scenarios/scenario_test_name.h"
#include "tests/scenarios/simulated_driver.h"
#include "values/blocks.h"

#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace dravelo::scenarios {
namespace {

class ScenarioGame : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(ScenarioGame, GoesAsWritten) {
    Scenario scenario;
    try {
        scenario = load_scenario(GetParam());
    } catch (const ParseError& error) {
        FAIL() << error.what();
    }
    const std::string difference = compare(scenario, play_on_simulator(scenario));
    EXPECT_TRUE(difference.empty()) << difference;
    EXPECT_EQ(live_block_count(), 0u) << "a block leaked";
}

INSTANTIATE_TEST_SUITE_P(Games, ScenarioGame,
                         ::testing::ValuesIn(scenario_files(DRAVELO_SCENARIO_DIR)),
                         scenario_test_name);

// Games written to go otherwise: each is reported where it parts from what this runner saw.
TEST(ScenarioRunner, ReportsWhereAGameGoesOtherwise) {
    for (const WrongGame& game : wrong_games()) {
        const Scenario scenario = wrong_scenario(game);
        EXPECT_TRUE(reported_where_it_parts(game, compare(scenario, play_on_simulator(scenario))));
    }
    EXPECT_EQ(live_block_count(), 0u);
}

} // namespace
} // namespace dravelo::scenarios
