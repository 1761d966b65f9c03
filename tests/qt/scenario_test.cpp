// Every game of the scenario directory, played on the real Qt backend.
#include "tests/qt/scenario_driver.h"
#include "tests/scenarios/scenario.h"
#include "tests/scenarios/scenario_test_name.h"
#include "values/blocks.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace dravelo::scenarios {
namespace {

std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        all += line + '\n';
    }
    return all;
}

// Whether `difference` says the game left `file` at `line`, where it recorded `recorded`.
::testing::AssertionResult parts_at(const std::string& difference, const std::string& file,
                                    int line, const std::string& recorded) {
    const std::string where = file + ':' + std::to_string(line) + ": the game went otherwise\n";
    if (difference.rfind(where, 0) != 0 ||
        difference.find("\n  recorded: " + recorded + '\n') == std::string::npos) {
        return ::testing::AssertionFailure()
               << "expected to part at " << where << "  recorded: " << recorded << "\ngot:\n"
               << difference;
    }
    return ::testing::AssertionSuccess();
}

class ScenarioGame : public ::testing::TestWithParam<std::filesystem::path> {};

TEST_P(ScenarioGame, GoesAsWritten) {
    Scenario scenario;
    try {
        scenario = load_scenario(GetParam());
    } catch (const ParseError& error) {
        FAIL() << error.what();
    }
    const QtPlay played = play_on_qt(scenario);
    const std::string difference = compare(scenario, played.transcript);
    EXPECT_TRUE(difference.empty()) << difference;
    EXPECT_TRUE(played.troubles.empty()) << joined(played.troubles);
    EXPECT_EQ(live_block_count(), 0u) << "a block leaked";
}

INSTANTIATE_TEST_SUITE_P(QtGames, ScenarioGame,
                         ::testing::ValuesIn(scenario_files(DRAVELO_SCENARIO_DIR)),
                         scenario_test_name);

// A runner that played too little, observed at the wrong moment or skipped what went wrong would
// pass every file; these games are written to go otherwise, and the comparison must say where.
TEST(QtScenarioRunner, ReportsWhereAGameGoesOtherwise) {
    const std::string start = "uptime 42\n"
                              "start\n"
                              "  state focus 猜数 | bar 42 | 编辑框1 hidden \"\" | 猜数 \"\"\n";
    const struct {
        std::string rest; // after the start
        int line;
        std::string recorded;
        std::string also = {}; // elsewhere in the recorded transcript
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
         5, "  box \"信息：\" \"小了,不是：\"",
         "    answer ok\n  state focus 按钮1 | bar 42 | 编辑框1 hidden \"\" | 猜数 \"\"\nkey "
         "Esc\nexit 0\n"},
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
        const QtPlay played = play_on_qt(scenario);
        const std::string difference = compare(scenario, played.transcript);
        EXPECT_TRUE(parts_at(difference, "otherwise.scenario", c.line, c.recorded));
        EXPECT_NE(difference.find(c.also), std::string::npos) << difference;
        EXPECT_TRUE(played.troubles.empty()) << joined(played.troubles);
    }
    EXPECT_EQ(live_block_count(), 0u);
}

// The games of the directory with one expected line altered: each is reported at that line, with
// the line as written before the change as the one recorded.
TEST(QtScenarioRunner, ReportsAnAlteredLineOfAGame) {
    const struct {
        const char* file;
        std::string written; // a whole line, found once in the file
        std::string altered;
    } cases[] = {
        // The new number is drawn from the uptime set while the second box is open.
        {"correct.scenario", "  state focus 按钮1 | bar 18 | 编辑框1 hidden \"\" | 猜数 \"\"",
         "  state focus 按钮1 | bar 0 | 编辑框1 hidden \"\" | 猜数 \"\""},
        {"box_blocks_clicks.scenario", "  box \"信息：\" \"按确定重新获取藏数\"",
         "  box \"信息：\" \"按确定重新获取\""},
        // Inside the second box, three levels deep.
        {"box_blocks_clicks.scenario",
         "      state focus none | bar 42 | 编辑框1 hidden \"\" | 猜数 \"42\"\n    answer ok",
         "      state focus 作弊 | bar 42 | 编辑框1 shown \"42\" | 猜数 \"42\"\n    answer ok"},
        {"cheat.scenario", "  state focus 编辑框1 | bar 81 | 编辑框1 shown \"817\" | 猜数 \"\"",
         "  state focus 编辑框1 | bar 81 | 编辑框1 shown \"781\" | 猜数 \"\""},
        {"full_width.scenario", "  box \"信息：\" \"小了,不是：　４１\"",
         "  box \"信息：\" \"小了,不是：41\""},
        {"alt_f4_closes.scenario", "exit 0", "exit 1"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path path = std::filesystem::path(DRAVELO_SCENARIO_DIR) / c.file;
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t at = text.find(c.written);
        ASSERT_NE(at, std::string::npos) << c.file << " no longer has: " << c.written;
        ASSERT_EQ(text.find(c.written, at + 1), std::string::npos)
            << c.file << " has more than one: " << c.written;
        const int line =
            1 + static_cast<int>(
                    std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n'));
        text.replace(at, c.written.size(), c.altered);

        const Scenario scenario = parse_scenario(text, c.file);
        const QtPlay played = play_on_qt(scenario);
        const std::string first_written = c.written.substr(0, c.written.find('\n'));
        EXPECT_TRUE(parts_at(compare(scenario, played.transcript), c.file, line, first_written));
        EXPECT_TRUE(played.troubles.empty()) << joined(played.troubles);
    }
    EXPECT_EQ(live_block_count(), 0u);
}

} // namespace
} // namespace dravelo::scenarios
