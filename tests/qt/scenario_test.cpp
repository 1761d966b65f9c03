// Every game of the scenario directory, played on the real Qt backend.
#include "tests/qt/scenario_driver.h"
#include "tests/scenarios/runner_checks.h"
#include "tests/scenarios/runner_tests.h"
#include "tests/scenarios/scenario.h"

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>

namespace dravelo::scenarios {
namespace {

// NOLINTNEXTLINE(cert-err58-cpp): GoogleTest's registration; if it throws, the tests cannot run
[[maybe_unused]] const bool kRegistered =
    register_runner_tests("Qt", DRAVELO_SCENARIO_DIR, play_on_qt);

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
        const Play played = play_on_qt(scenario);
        const std::string first_written = c.written.substr(0, c.written.find('\n'));
        EXPECT_TRUE(parts_at(compare(scenario, played.transcript), c.file, line, first_written));
        EXPECT_TRUE(played.troubles.empty()) << joined(played.troubles);
    }
}

} // namespace
} // namespace dravelo::scenarios
