// Every game of the scenario directory, played against the real game on the Win32 backend, from
// outside.
#include "tests/scenarios/scenario.h"
#include "tests/scenarios/scenario_test_name.h"
#include "tests/win32/scenario_driver.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dravelo::scenarios {
namespace {

const std::string kProgram = DRAVELO_UPTIME_GAME;

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        all += line + '\n';
    }
    return all;
}

class Environment : public ::testing::Environment {
  public:
    void SetUp() override { win32_tests::let_wine_draw_frames(); }
};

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

// A runner that played too little, observed at the wrong moment or skipped what went wrong would
// pass every file; these games are written to go otherwise, and the comparison must say where.
TEST(Win32ScenarioRunner, ReportsWhereAGameGoesOtherwise) {
    const std::string start = "uptime 42\n"
                              "start\n"
                              "  state focus 猜数 | bar 42 | 编辑框1 hidden \"\" | 猜数 \"\"\n";
    const struct {
        std::string rest; // after the start
        int line;
        std::string recorded;
    } cases[] = {
        // The state after an action is compared, not only the actions.
        {"key Tab\n"
         "  state focus 按钮2 | bar 42 | 编辑框1 hidden \"\" | 猜数 \"\"\n"
         "exit none\n",
         5, "  state focus 按钮1 | bar 42 | 编辑框1 hidden \"\" | 猜数 \"\""},
        // A box the scenario does not expect is recorded, and closed with OK.
        {"click 按钮1\n"
         "  state focus 按钮1 | bar 42 | 编辑框1 hidden \"\" | 猜数 \"\"\n"
         "key Esc\n"
         "exit 0\n",
         5, "  box \"信息：\" \"小了,不是：\""},
        // What is tried while a box is open is observed while it is open: the game window has
        // lost the focus, and the guess is still there.
        {"type 猜数 \"50\"\n"
         "  state focus 猜数 | bar 42 | 编辑框1 hidden \"\" | 猜数 \"50\"\n"
         "click 按钮1\n"
         "  box \"信息：\" \"大了,不是：50\"\n"
         "    click 按钮1\n"
         "      state focus 按钮1 | bar 42 | 编辑框1 hidden \"\" | 猜数 \"\"\n"
         "    answer ok\n"
         "  state focus 按钮1 | bar 42 | 编辑框1 hidden \"\" | 猜数 \"\"\n"
         "key Esc\n"
         "exit 0\n",
         9, "      state focus none | bar 42 | 编辑框1 hidden \"\" | 猜数 \"50\""},
        // A game still running after the last step says so.
        {"exit 0\n", 4, "exit none"},
    };
    for (const auto& c : cases) {
        const Scenario scenario = parse_scenario(start + c.rest, "otherwise.scenario");
        const Win32Play played = play_on_win32(scenario, kProgram);
        const std::string difference = compare(scenario, played.transcript);
        const std::string where =
            "otherwise.scenario:" + std::to_string(c.line) + ": the game went otherwise\n";
        EXPECT_EQ(difference.rfind(where, 0), 0u) << difference;
        EXPECT_NE(difference.find("\n  recorded: " + c.recorded + "\n"), std::string::npos)
            << difference;
        EXPECT_TRUE(played.troubles.empty()) << joined(played.troubles);
    }
}

} // namespace
} // namespace dravelo::scenarios
