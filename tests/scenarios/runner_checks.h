// What every scenario runner's own tests check with: games written to go otherwise than the game
// goes (a runner that played too little, observed at the wrong moment or skipped what went wrong
// would pass every file of the directory, but must report each of these where it parts, and how),
// and the checks of a comparison's report.
#pragma once

#include "tests/scenarios/scenario.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dravelo::scenarios {

struct WrongGame {
    std::string text;     // the whole scenario
    int line;             // where the game goes otherwise
    std::string recorded; // what the runner recorded there
    std::string also;     // found elsewhere in the recorded transcript
};

inline const std::vector<WrongGame>& wrong_games() {
    static const std::string start =
        "uptime 42\n"
        "start\n"
        "  state focus 猜数 | bar 42 | 编辑框1 hidden \"\" | 猜数 \"\"\n";
    static const std::vector<WrongGame> games{
        // The state after an action is compared, not only the actions.
        {start + "key Tab\n"
                 "  state focus 按钮2 | bar 42 | 编辑框1 hidden \"\" | 猜数 \"\"\n"
                 "exit none\n",
         5, "  state focus 按钮1 | bar 42 | 编辑框1 hidden \"\" | 猜数 \"\"", ""},
        // A box the scenario does not expect is recorded, and closed with OK.
        {start + "click 按钮1\n"
                 "  state focus 按钮1 | bar 42 | 编辑框1 hidden \"\" | 猜数 \"\"\n"
                 "key Esc\n"
                 "exit 0\n",
         5, "  box \"信息：\" \"小了,不是：\"",
         "    answer ok\n  state focus 按钮1 | bar 42 | 编辑框1 hidden \"\" | 猜数 \"\"\n"
         "key Esc\nexit 0\n"},
        // What is tried while a box is open is observed while it is open: the game window has
        // lost the focus, and the guess is still there.
        {start + "type 猜数 \"50\"\n"
                 "  state focus 猜数 | bar 42 | 编辑框1 hidden \"\" | 猜数 \"50\"\n"
                 "click 按钮1\n"
                 "  box \"信息：\" \"大了,不是：50\"\n"
                 "    click 按钮1\n"
                 "      state focus 按钮1 | bar 42 | 编辑框1 hidden \"\" | 猜数 \"\"\n"
                 "    answer ok\n"
                 "  state focus 按钮1 | bar 42 | 编辑框1 hidden \"\" | 猜数 \"\"\n"
                 "key Esc\n"
                 "exit 0\n",
         9, "      state focus none | bar 42 | 编辑框1 hidden \"\" | 猜数 \"50\"", ""},
        // Keys go only where the focus is.
        {start + "click 作弊\n"
                 "  state focus 作弊 | bar 42 | 编辑框1 shown \"42\" | 猜数 \"\"\n"
                 "type 猜数 \"5\"\n"
                 "  state focus 作弊 | bar 42 | 编辑框1 shown \"42\" | 猜数 \"5\"\n"
                 "exit none\n",
         7, "  problem \"猜数 does not hold the focus (作弊 does); nothing typed\"", ""},
        // Nothing is played once the game is over.
        {start + "key Esc\n"
                 "click 按钮1\n"
                 "exit 0\n",
         5, "exit 0", ""},
        // A game still running after the last step says so.
        {start + "exit 0\n", 4, "exit none", ""},
    };
    return games;
}

// Whether `difference`, a comparison's report, says the game left `file` at `line`, where the
// runner recorded `recorded`.
inline ::testing::AssertionResult parts_at(const std::string& difference, const std::string& file,
                                           int line, const std::string& recorded) {
    const std::string where = file + ':' + std::to_string(line) + ": the game went otherwise\n";
    if (!difference.starts_with(where) ||
        difference.find("\n  recorded: " + recorded + '\n') == std::string::npos) {
        return ::testing::AssertionFailure()
               << "expected to part at " << where << "  recorded: " << recorded << "\ngot:\n"
               << difference;
    }
    return ::testing::AssertionSuccess();
}

// Whether `difference`, the comparison of a wrong game with what a runner recorded, says where
// and how it parts.
inline ::testing::AssertionResult reported_where_it_parts(const WrongGame& game,
                                                          const std::string& difference) {
    if (difference.find(game.also) == std::string::npos) {
        return ::testing::AssertionFailure() << "expected the recorded transcript to hold:\n"
                                             << game.also << "got:\n"
                                             << difference;
    }
    return parts_at(difference, "wrong.scenario", game.line, game.recorded);
}

// What a runner noted beside its transcript, a line each, for a failure message.
inline std::string joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) {
        all += line + '\n';
    }
    return all;
}

// The wrong game as a scenario.
inline Scenario wrong_scenario(const WrongGame& game) {
    return parse_scenario(game.text, "wrong.scenario");
}

} // namespace dravelo::scenarios
