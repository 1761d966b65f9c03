// Every game of the scenario directory, played on the simulated platform.
#include "tests/scenarios/runner_tests.h"
#include "tests/scenarios/simulated_driver.h"

namespace dravelo::scenarios {
namespace {

// NOLINTNEXTLINE(cert-err58-cpp): GoogleTest's registration; if it throws, the tests cannot run
[[maybe_unused]] const bool kRegistered =
    register_runner_tests("", DRAVELO_SCENARIO_DIR, play_on_simulator);

} // namespace
} // namespace dravelo::scenarios
