// Every game of the scenario directory, played on the game's page in headless Chromium, from
// outside.
//
//   web_scenario_tests [GTEST OPTIONS] PAGE      PAGE: the test page, dravelo_test.html
#include "tests/scenarios/runner_tests.h"
#include "tests/scenarios/scenario.h"
#include "tests/web/browser.h"
#include "tests/web/scenario_driver.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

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

// NOLINTNEXTLINE(cert-err58-cpp): GoogleTest's registration; if it throws, the tests cannot run
[[maybe_unused]] const bool kRegistered =
    register_runner_tests("Web", DRAVELO_SCENARIO_DIR, [](const Scenario& scenario) {
        return play_in_browser(scenario, the_browser(), test_page);
    });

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
