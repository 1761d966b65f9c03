// Whole games as data. A scenario file is the transcript that a game is expected to leave: the
// player's actions at the left margin, what each of them brought about indented below it. The
// runners read the actions (and how to answer each message box) from it, play them on their
// platform, record what they observe as a transcript of the same form, and compare the two.
//
// The standard library and the seam's names of keys (platform/platform.h) only, so that every
// runner (the simulated platform, the Qt backend, a Win32 driver program, a browser's driver)
// shares it. Texts are UTF-8 here; each platform converts on its own side.
#pragma once

#include "platform/platform.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace dravelo::scenarios {

// The controls of the game window, by the names the game gives them.
inline constexpr std::array<std::string_view, 7> kControlNames = {
    "编辑框1", "作弊", "按钮2", "标签2", "按钮1", "标签1", "猜数",
};

// A key as the seam names it (a scenario names no other), and the modifiers held with it.
struct KeyChord {
    Key key = Key::tab;
    bool ctrl = false;
    bool shift = false;
    bool alt = false;

    friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

// How the player closes a message box.
enum class BoxAnswer : std::uint8_t {
    ok,     // clicks its OK button
    enter,  // presses Enter
    space,  // presses Space
    escape, // presses Esc
    close,  // clicks its close box
};

// What the player sees of the game window between two actions.
struct Observation {
    std::string focus = "none"; // the focused control's name, or "none"
    std::int32_t bar = 0;       // the width of 按钮2: the hidden number
    bool cheat_shown = false;   // whether 编辑框1 is visible
    std::string cheat_text;     // 编辑框1
    std::string guess_text;     // 猜数

    friend bool operator==(const Observation&, const Observation&) = default;
};

struct BoxSeen {
    std::string caption;
    std::string text;

    friend bool operator==(const BoxSeen&, const BoxSeen&) = default;
};

// The player's actions.
struct SetUptime { // the uptime, in milliseconds, that the next draw reads
    std::uint32_t milliseconds = 0;
    friend bool operator==(const SetUptime&, const SetUptime&) = default;
};
struct Start {
    friend bool operator==(const Start&, const Start&) = default;
};
struct TypeText { // into a control that holds the focus
    std::string control;
    std::string text;
    friend bool operator==(const TypeText&, const TypeText&) = default;
};
struct Click {
    std::string control;
    friend bool operator==(const Click&, const Click&) = default;
};
struct PressKey {
    KeyChord chord;
    friend bool operator==(const PressKey&, const PressKey&) = default;
};
struct CloseWindow { // the game window's close box
    friend bool operator==(const CloseWindow&, const CloseWindow&) = default;
};

// What the runner records.
struct State {
    Observation observed;
    friend bool operator==(const State&, const State&) = default;
};
struct Box {
    BoxSeen seen;
    friend bool operator==(const Box&, const Box&) = default;
};
struct Answer {
    BoxAnswer how = BoxAnswer::ok;
    friend bool operator==(const Answer&, const Answer&) = default;
};
struct Exit { // nullopt: the game still ran after the last action
    std::optional<int> code;
    friend bool operator==(const Exit&, const Exit&) = default;
};
struct Problem { // an action the runner could not play as written
    std::string message;
    friend bool operator==(const Problem&, const Problem&) = default;
};

using Action = std::variant<SetUptime, Start, TypeText, Click, PressKey, CloseWindow>;
using Entry = std::variant<SetUptime, Start, TypeText, Click, PressKey, CloseWindow, State, Box,
                           Answer, Exit, Problem>;

[[nodiscard]] bool is_action(const Entry& entry) noexcept;
[[nodiscard]] Action to_action(const Entry& entry); // only for an action

// One line of a transcript: what happened, nested under what caused it.
struct Line {
    int depth = 0;
    Entry entry;
    int source_line = 0; // where it stands in its scenario file; 0 when recorded

    friend bool operator==(const Line& a, const Line& b) {
        return a.depth == b.depth && a.entry == b.entry;
    }
};

using Transcript = std::vector<Line>;

// How to answer one message box, and what to try while it is open.
struct BoxScript {
    std::vector<Action> tries;
    BoxAnswer answer = BoxAnswer::ok;
};

struct Scenario {
    std::string file; // as it is named in messages
    Transcript expected;

    // Read from `expected`.
    std::vector<SetUptime> setup;       // before the start
    std::vector<Action> steps;          // after the start, in order
    std::vector<BoxScript> box_scripts; // for the boxes in the order they appear
};

// A scenario file that cannot be read; what() is "file:line: what is wrong".
class ParseError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

[[nodiscard]] Scenario parse_scenario(std::string_view text, std::string_view file);
[[nodiscard]] Scenario load_scenario(const std::filesystem::path& path);
// The scenario files of a directory, sorted by name.
[[nodiscard]] std::vector<std::filesystem::path>
scenario_files(const std::filesystem::path& directory);

// One entry as a line of text, without its indentation.
[[nodiscard]] std::string format_entry(const Entry& entry);
// The whole transcript, one line each, indented two spaces per depth.
[[nodiscard]] std::string format_transcript(const Transcript& transcript);

// Empty when `recorded` is what `scenario` expects; otherwise where they part, by file and line,
// followed by the whole recorded transcript.
[[nodiscard]] std::string compare(const Scenario& scenario, const Transcript& recorded);

} // namespace dravelo::scenarios
