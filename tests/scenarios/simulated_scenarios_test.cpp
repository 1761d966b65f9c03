// Every game of the scenario directory, played on the simulated platform.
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

// A runner that played too little or skipped what went wrong would pass every file; these games
// are written to go otherwise, and the comparison must say where and how.
TEST(ScenarioRunner, ReportsWhereAGameGoesOtherwise) {
    const std::string start = "uptime 42\n"
                              "start\n"
                              "  state focus 猜数 | bar 42 | 编辑框1 hidden \"\" | 猜数 \"\"\n";
    const struct {
        std::string rest; // after the start
        int line;
        std::string recorded;
        std::string also = {}; // elsewhere in the recorded transcript
    } cases[] = {
        // The state after the start is compared, not only the actions.
        {"key Tab\n"
         "  state focus 按钮2 | bar 42 | 编辑框1 hidden \"\" | 猜数 \"\"\n"
         "exit none\n",
         5, "  state focus 按钮1 | bar 42 | 编辑框1 hidden \"\" | 猜数 \"\""},
        // A box the scenario does not expect is recorded, and closed with OK.
        {"click 按钮1\n"
         "  state focus 按钮1 | bar 42 | 编辑框1 hidden \"\" | 猜数 \"\"\n"
         "key Esc\n"
         "exit 0\n",
         5, "  box \"信息：\" \"小了,不是：\"", "    answer ok\n"},
        // Keys go only where the focus is.
        {"click 作弊\n"
         "  state focus 作弊 | bar 42 | 编辑框1 shown \"42\" | 猜数 \"\"\n"
         "type 猜数 \"5\"\n"
         "  state focus 作弊 | bar 42 | 编辑框1 shown \"42\" | 猜数 \"5\"\n"
         "exit none\n",
         7, "  problem \"猜数 does not hold the focus (作弊 does); nothing typed\""},
        // Nothing is played once the game is over.
        {"key Esc\n"
         "click 按钮1\n"
         "exit 0\n",
         5, "exit 0"},
        // A game still running after the last step says so.
        {"exit 0\n", 4, "exit none"},
    };
    for (const auto& c : cases) {
        const Scenario scenario = parse_scenario(start + c.rest, "otherwise.scenario");
        const std::string difference = compare(scenario, play_on_simulator(scenario));
        const std::string where =
            "otherwise.scenario:" + std::to_string(c.line) + ": the game went otherwise\n";
        EXPECT_EQ(difference.rfind(where, 0), 0u) << difference;
        EXPECT_NE(difference.find("\n  recorded: " + c.recorded + "\n"), std::string::npos)
            << difference;
        EXPECT_NE(difference.find(c.also), std::string::npos) << difference;
    }
    EXPECT_EQ(live_block_count(), 0u);
}

} // namespace
} // namespace dravelo::scenarios
