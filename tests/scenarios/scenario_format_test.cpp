// The scenario format: what the runners read from a file, and the transcript they write back.
#include "tests/scenarios/scenario.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace dravelo::scenarios {
namespace {

// Every kind of line, in the form the formatter writes it.
constexpr std::string_view kEveryLine = R"(uptime 4294967295
uptime 81
start
  state focus 猜数 | bar 81 | 编辑框1 hidden "" | 猜数 ""
type 猜数 "  a\"b\\c"
  problem "猜数 does not hold the focus"
  state focus 猜数 | bar 81 | 编辑框1 shown "-7" | 猜数 "  a\"b\\c"
click 按钮1
  box "信息：" "大了,不是：１２\r\n\x01"
    click 按钮1
      state focus none | bar 0 | 编辑框1 hidden "" | 猜数 ""
    click 作弊
      box "错误" "inner"
        uptime 7
        answer close
    answer esc
  box "信息：" "second"
    answer space
  state focus 按钮1 | bar 81 | 编辑框1 hidden "" | 猜数 ""
key Ctrl+Shift+Alt+F4
key Shift+Tab
key Esc
key Enter
key Space
uptime 12
close
exit -1
)";

// Parsing kEveryLine and formatting it again must give back the same text, so that text is already
// the formatter's canonical form. Each kind of entry, nested boxes and escapes in quoted text
// appear in it at least once.
TEST(ScenarioFormat, FormatsWhatItReadsLineForLine) {
    const Scenario scenario = parse_scenario(kEveryLine, "every.scenario");
    EXPECT_EQ(format_transcript(scenario.expected), kEveryLine);
    // expected[3] is the state line under start, which is the fourth line of the text, so
    // source_line counts from 1.
    EXPECT_EQ(scenario.expected[3].source_line, 4);
}

// The runners play what the scenario reads from the lines: the settings before the start, the
// steps, and for each box in turn what is tried while it is open and how it is answered.
TEST(ScenarioFormat, ReadsWhatToPlay) {
    // The same text, read as what to play instead of what to expect.
    const Scenario scenario = parse_scenario(kEveryLine, "every.scenario");
    // Only the two uptime lines before start go into setup. The uptime 12 after start is a step,
    // and the uptime 7 under a box is one of that box's tries.
    ASSERT_EQ(scenario.setup.size(), 2u);
    EXPECT_EQ(scenario.setup[0].milliseconds, 4294967295u);
    EXPECT_EQ(scenario.setup[1].milliseconds, 81u);

    // Steps are the depth-0 actions after start, in file order. Start itself, actions nested under
    // a box, and recorded kinds (state, box, answer, problem, exit) are left out. The modifiers of
    // Ctrl+Shift+Alt+F4 fill ctrl, shift and alt, in the KeyChord's field order.
    const std::vector<Action> steps = {
        TypeText{"猜数", "  a\"b\\c"},
        Click{"按钮1"},
        PressKey{{Key::f4, true, true, true}},
        PressKey{{Key::tab, false, true, false}},
        PressKey{{Key::escape}},
        PressKey{{Key::enter}},
        PressKey{{Key::space}},
        SetUptime{12},
        CloseWindow{},
    };
    EXPECT_EQ(scenario.steps, steps);

    // In the order the boxes open: the one opened while the first is open comes second.
    ASSERT_EQ(scenario.box_scripts.size(), 3u);
    // The first box's tries are the clicks at depth 2 under it. The "错误" box opened inside it gets
    // its own script rather than appearing here.
    EXPECT_EQ(scenario.box_scripts[0].tries, (std::vector<Action>{Click{"按钮1"}, Click{"作弊"}}));
    // The answer word esc reads as BoxAnswer::escape.
    EXPECT_EQ(scenario.box_scripts[0].answer, BoxAnswer::escape);
    EXPECT_EQ(scenario.box_scripts[1].tries, std::vector<Action>{SetUptime{7}});
    EXPECT_EQ(scenario.box_scripts[1].answer, BoxAnswer::close);
    // The second "信息：" box opens after the nested one, so it is third; it holds only its answer.
    EXPECT_TRUE(scenario.box_scripts[2].tries.empty());
    EXPECT_EQ(scenario.box_scripts[2].answer, BoxAnswer::space);
}

// The loose form is read as the canonical text below. A leading byte-order mark, CRLF endings and
// a last line without a newline are accepted. A # starts a comment only outside quotes, and spaces
// around | may vary. Modifiers are rewritten in the order Shift before Alt, and the output always
// ends with a newline.
TEST(ScenarioFormat, AllowsCommentsBlankLinesAndLooseSpacing) {
    const std::string_view loose = "\xEF\xBB\xBF# a game\r\n"
                                   "\r\n"
                                   "uptime 5   # the first draw\r\n"
                                   "start\r\n"
                                   "  state  focus 猜数|bar 5 |编辑框1 hidden \"#\"| 猜数 \"\"\r\n"
                                   "    # a comment at any depth\n"
                                   "key Alt+Shift+Tab\n"
                                   "exit 0";
    const std::string_view canonical =
        "uptime 5\n"
        "start\n"
        "  state focus 猜数 | bar 5 | 编辑框1 hidden \"#\" | 猜数 \"\"\n"
        "key Shift+Alt+Tab\n"
        "exit 0\n";
    EXPECT_EQ(format_transcript(parse_scenario(loose, "loose.scenario").expected), canonical);
}

// Each case must fail with a message that starts with the file and the 1-based line at fault and
// contains the given fragment. Cases cover bad words, bad values, bad quoting, bad indentation,
// entries out of place and missing or extra lines.
TEST(ScenarioFormat, NamesFileAndLineOfWhatItCannotRead) {
    const struct {
        std::string text;
        std::string where; // the start of the message
        std::string what;  // a part of it
    } cases[] = {
        {"start\n  state focus 猜数\nexit 0\n", "bad.scenario:2:", "expected '|' at the end"},
        {"start\nclick 按钮3\nexit 0\n", "bad.scenario:2:", "'按钮3' names no control"},
        {"start\npush 按钮1\nexit 0\n", "bad.scenario:2:", "unknown keyword 'push'"},
        {"start\nkey Shift+Shift+Tab\nexit 0\n", "bad.scenario:2:", "given twice"},
        {"start\nkey Cmd+Tab\nexit 0\n", "bad.scenario:2:", "unknown modifier 'Cmd'"},
        {"start\nkey PageUp\nexit 0\n", "bad.scenario:2:", "unknown key 'PageUp'"},
        {"start\ntype 猜数 50\nexit 0\n", "bad.scenario:2:", "in double quotes"},
        {"start\ntype 猜数 \"50\nexit 0\n", "bad.scenario:2:", "no closing quote"},
        {"start\ntype 猜数 \"5\\q\"\nexit 0\n", "bad.scenario:2:", "unknown escape \\q"},
        {"start\ntype 猜数 \"\\x4\"\nexit 0\n", "bad.scenario:2:", "two hexadecimal digits"},
        {"start\nclick 按钮1 按钮2\nexit 0\n", "bad.scenario:2:", "unexpected '按钮2'"},
        {"uptime -1\nstart\nexit 0\n", "bad.scenario:1:", "'-1' is not milliseconds"},
        {"uptime 4294967296\nstart\nexit 0\n", "bad.scenario:1:", "is not milliseconds"},
        {"start\nexit zero\n", "bad.scenario:2:", "'zero' is not an exit code"},
        {"start\nclick 按钮1\n  box \"a\" \"b\"\n    answer maybe\nexit 0\n",
         "bad.scenario:4:", "unknown answer 'maybe'"},
        {"start\n  state focus 猜数 | bar 5 | 编辑框1 open \"\" | 猜数 \"\"\nexit 0\n",
         "bad.scenario:2:", "shown or hidden"},
        {"start\n\tclick 按钮1\nexit 0\n", "bad.scenario:2:", "tabs are not allowed"},
        {"start\n click 按钮1\nexit 0\n", "bad.scenario:2:", "two spaces"},
        {"start\n    state focus 猜数 | bar 5 | 编辑框1 hidden \"\" | 猜数 \"\"\nexit 0\n",
         "bad.scenario:2:", "indented too far"},
        {"start\nstate focus 猜数 | bar 5 | 编辑框1 hidden \"\" | 猜数 \"\"\nexit 0\n",
         "bad.scenario:2:", "belongs under the action"},
        {"start\n  click 按钮1\nexit 0\n", "bad.scenario:2:", "under an action stand only"},
        {"start\nclick 按钮1\n  box \"a\" \"b\"\n    key Esc\n    answer ok\nexit 0\n",
         "bad.scenario:4:", "under a box stand only click and uptime"},
        {"start\nclick 按钮1\n  box \"a\" \"b\"\n    answer ok\n    click 按钮1\nexit 0\n",
         "bad.scenario:5:", "answered already"},
        {"start\nclick 按钮1\n  box \"a\" \"b\"\n  state focus none | bar 0 | 编辑框1 hidden \"\" "
         "| "
         "猜数 \"\"\nexit 0\n",
         "bad.scenario:3:", "the box has no answer"},
        {"start\nclick 按钮1\n  state focus none | bar 0 | 编辑框1 hidden \"\" | 猜数 \"\"\n"
         "  box \"a\" \"b\"\n    answer ok\nexit 0\n",
         "bad.scenario:4:", "the state comes last"},
        {"start\n  exit 0\n", "bad.scenario:2:", "under an action stand only"},
        {"start\nexit 0\n  problem \"x\"\n", "bad.scenario:3:", "nothing stands under 'exit'"},
        {"click 按钮1\nstart\nexit 0\n", "bad.scenario:1:", "only uptime comes before start"},
        {"start\nstart\nexit 0\n", "bad.scenario:2:", "starts only once"},
        {"uptime 5\nexit 0\n", "bad.scenario:2:", "exit before start"},
        {"start\nexit 0\nclose\n", "bad.scenario:3:", "nothing follows exit"},
        {"start\nclose\n\n", "bad.scenario:3:", "ends without exit"},
        {"start\ntype 猜数 \"\xA3\xB1\"\nexit 0\n", "bad.scenario:2:", "not UTF-8"},
    };
    for (const auto& c : cases) {
        try {
            (void)parse_scenario(c.text, "bad.scenario");
            // Reached only when the text parses. An exception other than ParseError escapes the
            // loop and fails the test.
            ADD_FAILURE() << "read without complaint:\n" << c.text;
        } catch (const ParseError& error) {
            const std::string message = error.what();
            // rfind from position 0 can match only at the start, so a result of 0 means the
            // message begins with c.where.
            EXPECT_EQ(message.rfind(c.where, 0), 0u) << message;
            EXPECT_NE(message.find(c.what), std::string::npos) << message;
        }
    }
}

// compare reports the first line where the recorded transcript leaves the expected one, by the
// scenario's file and source line.
TEST(ScenarioFormat, ACompareNamesTheLineWhereTheGamePartsFromTheScenario) {
    const Scenario scenario =
        parse_scenario("start\n"
                       "  state focus 猜数 | bar 5 | 编辑框1 hidden \"\" | 猜数 \"\"\n"
                       "key Esc\n"
                       "exit 0\n",
                       "game.scenario");
    // A copy keeps the expected source lines, but Line equality ignores source_line, so only depth
    // and entry matter.
    Transcript recorded = scenario.expected;
    // An identical transcript yields the empty string.
    EXPECT_EQ(compare(scenario, recorded), "");

    recorded[1].entry = State{{"按钮1", 5, false, "", ""}};
    EXPECT_EQ(
        compare(scenario, recorded)
            .rfind("game.scenario:2: the game went otherwise\n"
                   "  expected:   state focus 猜数 | bar 5 | 编辑框1 hidden \"\" | 猜数 \"\"\n"
                   "  recorded:   state focus 按钮1 | bar 5 | 编辑框1 hidden \"\" | 猜数 \"\"\n"
                   "The whole recorded transcript:\nstart\n",
                   0),
        0u);

    recorded = scenario.expected;
    recorded[1].depth = 2; // the same line at another depth belongs elsewhere
    EXPECT_NE(compare(scenario, recorded).find("game.scenario:2:"), std::string::npos);

    recorded = scenario.expected;
    recorded.pop_back();
    EXPECT_EQ(compare(scenario, recorded)
                  .rfind("game.scenario:4: the game went otherwise\n"
                         "  expected: exit 0\n"
                         "  recorded: (nothing more)\n",
                         0),
              0u);

    recorded = scenario.expected;
    // An extra recorded line has no expected line to stand against, so the report gives the file
    // name with no line number. A source_line of 0 marks it as recorded.
    recorded.push_back({0, Exit{0}, 0});
    EXPECT_EQ(compare(scenario, recorded)
                  .rfind("game.scenario: the game went on after the last "
                         "line\n  recorded: exit 0\n",
                         0),
              0u);
}

} // namespace
} // namespace dravelo::scenarios
