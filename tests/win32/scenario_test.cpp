// Every game of the scenario directory, played against the real game on the Win32 backend, from
// outside.
#include "tests/scenarios/runner_tests.h"
#include "tests/scenarios/scenario.h"
#include "tests/win32/scenario_driver.h"

#include <gtest/gtest.h>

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

// NOLINTNEXTLINE(cert-err58-cpp): GoogleTest's registration; if it throws, the tests cannot run
[[maybe_unused]] const bool kRegistered =
    register_runner_tests("Win32", DRAVELO_SCENARIO_DIR, [](const Scenario& scenario) {
        return play_on_win32(scenario, kProgram);
    });

} // namespace
} // namespace dravelo::scenarios
