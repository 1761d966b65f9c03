// Every game of the scenario directory, played on the game's page in a browser, from outside.
//
//   web_scenario_tests [GTEST OPTIONS] [--engine=chromium|firefox|webkit] PAGE
//
// PAGE: the test page, dravelo_test.html. The engine is Chromium unless named.
#include "tests/scenarios/runner_tests.h"
#include "tests/scenarios/scenario.h"
#include "tests/web/browser.h"
#include "tests/web/scenario_driver.h"

#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <string_view>

namespace dravelo::scenarios {
namespace {

// One browser for every game: each game loads the page afresh.
std::string test_page; // the test page's address, from the command line
web_tests::Engine engine = web_tests::Engine::chromium;
std::unique_ptr<web_tests::Browser> browser;

web_tests::Browser& the_browser() {
    if (browser == nullptr) {
        browser = std::make_unique<web_tests::Browser>(engine, 800, 600);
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
    constexpr std::string_view kEngineOption = "--engine=";
    int page = 1;
    if (argc == 3 && std::string_view(argv[1]).starts_with(kEngineOption)) {
        const auto named = dravelo::web_tests::engine_named(
            std::string_view(argv[1]).substr(kEngineOption.size()));
        if (!named) {
            (void)std::fprintf(stderr, "web_scenario_tests: no engine %s\n", argv[1]);
            return 2;
        }
        dravelo::scenarios::engine = *named;
        page = 2;
    }
    if (argc != page + 1) {
        (void)std::fprintf(
            stderr,
            "usage: web_scenario_tests [GTEST OPTIONS] [--engine=chromium|firefox|webkit] PAGE\n");
        return 2;
    }
    dravelo::scenarios::test_page = "file://" + std::filesystem::absolute(argv[page]).string();
    const int result = RUN_ALL_TESTS();
    dravelo::scenarios::browser.reset();
    return result;
}
