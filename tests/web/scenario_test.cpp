// Every game of the scenario directory, played on the game's page in headless Chromium, from
// outside.
//
//   web_scenario_tests [GTEST OPTIONS] PAGE      PAGE: the test page, dravelo_test.html
#include "tests/scenarios/runner_checks.h"
#include "tests/scenarios/scenario.h"
#include "tests/scenarios/scenario_test_name.h"
#include "tests/web/browser.h"
#include "tests/web/scenario_driver.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace dravelo::scenarios {
namespace {

// One browser for every game: each game loads the page afresh.
std::string test_page; // the test page's address, from the command line
std::unique_ptr<web_tests::Browser> browser;

web_tests::Browser& the_browser() {
    if (browser == nullptr) {
        browser = std::make_unique<web_tests::Browser>(800, 600);
    }
    return *browser;
}

class ScenarioGame : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(ScenarioGame, GoesAsWritten) {
    Scenario scenario;
    try {
        scenario = load_scenario(GetParam());
    } catch (const ParseError& error) {
        FAIL() << error.what();
    }
    const PagePlay played = play_in_browser(scenario, the_browser(), test_page);
    const std::string difference = compare(scenario, played.transcript);
    EXPECT_TRUE(difference.empty()) << difference;
    EXPECT_TRUE(played.troubles.empty()) << joined(played.troubles);
}

INSTANTIATE_TEST_SUITE_P(WebGames, ScenarioGame,
                         ::testing::ValuesIn(scenario_files(DRAVELO_SCENARIO_DIR)),
                         scenario_test_name);

// Games written to go otherwise: each is reported where it parts from what this runner saw.
TEST(WebScenarioRunner, ReportsWhereAGameGoesOtherwise) {
    for (const WrongGame& game : wrong_games()) {
        const Scenario scenario = wrong_scenario(game);
        const PagePlay played = play_in_browser(scenario, the_browser(), test_page);
        EXPECT_TRUE(reported_where_it_parts(game, compare(scenario, played.transcript)));
        EXPECT_TRUE(played.troubles.empty()) << joined(played.troubles);
    }
}

} // namespace
} // namespace dravelo::scenarios

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    if (argc != 2) {
        (void)std::fprintf(stderr, "usage: web_scenario_tests [GTEST OPTIONS] PAGE\n");
        return 2;
    }
    dravelo::scenarios::test_page = "file://" + std::filesystem::absolute(argv[1]).string();
    const int result = RUN_ALL_TESTS();
    dravelo::scenarios::browser.reset();
    return result;
}
