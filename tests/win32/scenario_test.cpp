// Every game of the scenario directory, played against the real game on the Win32 backend, from
// outside.
#include "tests/scenarios/runner_checks.h"
#include "tests/scenarios/scenario.h"
#include "tests/scenarios/scenario_test_name.h"
#include "tests/win32/scenario_driver.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dravelo::scenarios {
namespace {

constexpr const char* kProgram = DRAVELO_UPTIME_GAME;

class Environment : public ::testing::Environment {
  public:
    void SetUp() override { win32_tests::let_wine_draw_frames(); }
};

// NOLINTNEXTLINE(cert-err58-cpp): GoogleTest's registration; if it throws, the tests cannot run
[[maybe_unused]] const auto* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new Environment);

class ScenarioGame : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(ScenarioGame, GoesAsWritten) {
    Scenario scenario;
    try {
        scenario = load_scenario(GetParam());
    } catch (const ParseError& error) {
        FAIL() << error.what();
    }
    const Win32Play played = play_on_win32(scenario, kProgram);
    const std::string difference = compare(scenario, played.transcript);
    EXPECT_TRUE(difference.empty()) << difference;
    EXPECT_TRUE(played.troubles.empty()) << joined(played.troubles);
}

INSTANTIATE_TEST_SUITE_P(Win32Games, ScenarioGame,
                         ::testing::ValuesIn(scenario_files(DRAVELO_SCENARIO_DIR)),
                         scenario_test_name);

// Games written to go otherwise: each is reported where it parts from what this runner saw.
TEST(Win32ScenarioRunner, ReportsWhereAGameGoesOtherwise) {
    for (const WrongGame& game : wrong_games()) {
        const Scenario scenario = wrong_scenario(game);
        const Win32Play played = play_on_win32(scenario, kProgram);
        EXPECT_TRUE(reported_where_it_parts(game, compare(scenario, played.transcript)));
        EXPECT_TRUE(played.troubles.empty()) << joined(played.troubles);
    }
}

} // namespace
} // namespace dravelo::scenarios
