/*
 * Reads scenario files into a Scenario, writes entries and transcripts back in the same syntax,
 * and compares an expected transcript with a recorded one. parse_scenario cuts the text into lines
 * and checks each for UTF-8, tabs and indent; tokenize splits a line into words, quoted texts and
 * bars; parse_entry reads those tokens through a TokenReader into one Entry; check_placement then
 * checks it against the lines already read. Top-level lines are sorted into setup, steps and the
 * exit, and a second pass gathers one BoxScript per box. kKeyNames and kAnswers serve both reading
 * and writing, so a name read comes back out unchanged.
 */
#include "tests/scenarios/scenario.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <sstream>

namespace dravelo::scenarios {
namespace {

// A key with the name scenario files give it; parse_chord reads these names and chord_text writes
// them.
struct KeyNameText {
    Key key;
    std::string_view text;
};
// The list of known keys in parse_chord's error message is written out by hand and must follow
// this table.
constexpr KeyNameText kKeyNames[] = {
    {Key::tab, "Tab"},   {Key::escape, "Esc"}, {Key::enter, "Enter"}, {Key::space, "Space"},
    {Key::f4, "F4"},     {Key::left, "Left"},  {Key::right, "Right"}, {Key::up, "Up"},
    {Key::down, "Down"}, {Key::home, "Home"},  {Key::end, "End"},
};

struct AnswerText {
    BoxAnswer how;
    std::string_view text;
};
// Shared by the answer line of parse_entry and by answer_text; the unknown-answer message lists
// these names by hand.
constexpr AnswerText kAnswers[] = {
    {BoxAnswer::ok, "ok"},      {BoxAnswer::enter, "enter"}, {BoxAnswer::space, "space"},
    {BoxAnswer::escape, "esc"}, {BoxAnswer::close, "close"},
};

// Lines are read one by one; every error names the file and the line.
class LineError {
  public:
    // The file name is copied into a string, so the error does not depend on what the view pointed
    // at.
    LineError(std::string_view file, int line) : file_(file), line_(line) {}

    // Throws "file:line: what". Being noreturn, a caller such as parse_chord may end on a call to
    // fail with no return after it.
    [[noreturn]] void fail(const std::string& what) const {
        throw ParseError(file_ + ":" + std::to_string(line_) + ": " + what);
    }

  private:
    std::string file_;
    int line_;
};

// Checks that `text` is well-formed UTF-8, so that every platform can convert what it reads.
bool is_utf8(std::string_view text) {
    // Walks one encoded character at a time; `i` only grows by a whole sequence.
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the length and the smallest value a sequence of that length may
        // hold.
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            least = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            least = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            least = 0x10000;
        } else {
            // A lone continuation byte (10xxxxxx) or a lead of 0xF8 or above starts no character.
            return false;
        }
        // A sequence cut off by the end of the line is refused.
        if (i + length > text.size()) {
            return false;
        }
        // Keeps the lead's payload bits: 0x7F >> 2 is 0x1F for two bytes, 0x0F for three, 0x07 for
        // four. For C3 A9 the lead gives 3, then (3 << 6) | 0x29 is 0xE9, at least 0x80, so it
        // passes; C0 80 yields 0, below 0x80, and fails.
        std::uint32_t code = lead & (0x7Fu >> length);
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            // Every byte after the lead must have the form 10xxxxxx.
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3Fu);
        }
        // Overlong forms, surrogates and values past U+10FFFF name no character.
        if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return false;
        }
        i += length;
    }
    return true;
}

// A word is a bare run of characters, a text is a quoted string with its escapes already resolved,
// a bar separates the fields of a state line.
enum class TokenKind : std::uint8_t { word, text, bar };

struct Token {
    TokenKind kind;
    std::string value;
};

// Returns the value of one hexadecimal digit in either case, or -1, which the \x escape treats as
// an error.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Spaces only separate tokens. A '#' outside quotes ends the line, but inside quotes it is part of
// the text. Any error is thrown through `error`, naming the line.
std::vector<Token> tokenize(std::string_view content, const LineError& error) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < content.size()) {
        const char c = content[i];
        if (c == ' ') {
            ++i;
        } else if (c == '#') {
            break; // the rest of the line is a comment
        } else if (c == '|') {
            tokens.push_back({TokenKind::bar, "|"});
            ++i;
        } else if (c == '"') {
            std::string text;
            ++i;
            for (;;) {
                // The line ended inside the quotes.
                if (i >= content.size()) {
                    error.fail("the text has no closing quote");
                }
                const char d = content[i++];
                if (d == '"') {
                    break;
                }
                if (d != '\\') {
                    text += d;
                    continue;
                }
                // A backslash as the last character also leaves the text unclosed.
                if (i >= content.size()) {
                    error.fail("the text has no closing quote");
                }
                const char escaped = content[i++];
                switch (escaped) {
                case '\\':
                case '"':
                    text += escaped;
                    break;
                case 'n':
                    text += '\n';
                    break;
                case 'r':
                    text += '\r';
                    break;
                case 't':
                    text += '\t';
                    break;
                case 'x': {
                    // Each digit is bounds-checked before it is read; "\x1F" gives 1 * 16 + 15 =
                    // 31, and `i` then skips both digits.
                    const int high = i < content.size() ? hex_digit(content[i]) : -1;
                    const int low = i + 1 < content.size() ? hex_digit(content[i + 1]) : -1;
                    if (high < 0 || low < 0) {
                        error.fail("\\x takes two hexadecimal digits");
                    }
                    text += static_cast<char>(high * 16 + low);
                    i += 2;
                    break;
                }
                default:
                    error.fail(std::string("unknown escape \\") + escaped +
                               R"( (known: \\ \" \n \r \t \xHH))");
                }
            }
            tokens.push_back({TokenKind::text, std::move(text)});
        } else {
            const std::size_t start = i;
            // A word stops at a space, a quote, a bar or '#', so `a"b"` gives the word a followed
            // by the text b.
            while (i < content.size() && content[i] != ' ' && content[i] != '"' &&
                   content[i] != '|' && content[i] != '#') {
                ++i;
            }
            tokens.push_back({TokenKind::word, std::string(content.substr(start, i - start))});
        }
    }
    return tokens;
}

// Reads the tokens of one line in order.
class TokenReader {
  public:
    // Holds `error` by reference; the LineError must outlive the reader, as it does in
    // parse_entry.
    TokenReader(std::vector<Token> tokens, const LineError& error)
        : tokens_(std::move(tokens)), error_(error) {}

    // `what` names what was expected, for the error message.
    std::string word(std::string_view what) {
        const Token& token = next(what);
        if (token.kind != TokenKind::word) {
            error_.fail("expected " + std::string(what) + ", found " + describe(token));
        }
        return token.value;
    }

    // Takes the next token and requires it to be exactly the word `expected`.
    void keyword(std::string_view expected) {
        const Token& token = next(std::string("'") + std::string(expected) + "'");
        if (token.kind != TokenKind::word || token.value != expected) {
            error_.fail("expected '" + std::string(expected) + "', found " + describe(token));
        }
    }

    std::string text(std::string_view what) {
        const Token& token = next(what);
        if (token.kind != TokenKind::text) {
            error_.fail("expected " + std::string(what) + " in double quotes, found " +
                        describe(token));
        }
        return token.value;
    }

    void bar() {
        const Token& token = next("'|'");
        if (token.kind != TokenKind::bar) {
            error_.fail("expected '|', found " + describe(token));
        }
    }

    // The whole word must be a number that fits: "12ms" stops at 'm', "4294967296" is out of range
    // for uint32_t, and "-1" is refused for an unsigned type.
    template <typename Integer> Integer integer(std::string_view what) {
        const std::string digits = word(what);
        Integer value{};
        const char* const end = digits.data() + digits.size();
        const auto [stop, status] = std::from_chars(digits.data(), end, value);
        if (status != std::errc{} || stop != end) {
            error_.fail("'" + digits + "' is not " + std::string(what));
        }
        return value;
    }

    // Only names found in kControlNames are accepted.
    std::string control(std::string_view what) {
        std::string name = word(what);
        if (std::find(kControlNames.begin(), kControlNames.end(), name) == kControlNames.end()) {
            error_.fail("'" + name + "' names no control of the game window");
        }
        return name;
    }

    // Called after the last field, so extra tokens on a line are an error rather than being
    // ignored.
    void end() {
        if (position_ < tokens_.size()) {
            error_.fail("unexpected " + describe(tokens_[position_]) + " at the end of the line");
        }
    }

  private:
    // Advances past the token it returns; running out of tokens is reported with `what`.
    const Token& next(std::string_view what) {
        if (position_ >= tokens_.size()) {
            error_.fail("expected " + std::string(what) + " at the end of the line");
        }
        return tokens_[position_++];
    }

    // Quoted texts are not echoed in messages, only described.
    static std::string describe(const Token& token) {
        return token.kind == TokenKind::text ? "a quoted text" : "'" + token.value + "'";
    }

    std::vector<Token> tokens_;
    std::size_t position_ = 0;
    const LineError& error_;
};

// Every part before a '+' is a modifier and the rest is the key: "Ctrl+Shift+Tab" sets ctrl and
// shift and leaves "Tab". "Ctrl+" leaves an empty key name, which matches no known key.
KeyChord parse_chord(const std::string& text, const LineError& error) {
    KeyChord chord;
    std::string_view rest = text;
    for (std::size_t plus = rest.find('+'); plus != std::string_view::npos; plus = rest.find('+')) {
        const std::string_view modifier = rest.substr(0, plus);
        bool* flag = modifier == "Ctrl"    ? &chord.ctrl
                     : modifier == "Shift" ? &chord.shift
                     : modifier == "Alt"   ? &chord.alt
                                           : nullptr;
        if (flag == nullptr) {
            error.fail("unknown modifier '" + std::string(modifier) + "' (known: Ctrl Shift Alt)");
        }
        // The same modifier may not be named twice.
        if (*flag) {
            error.fail("modifier '" + std::string(modifier) + "' given twice");
        }
        *flag = true;
        rest.remove_prefix(plus + 1);
    }
    for (const KeyNameText& known : kKeyNames) {
        if (known.text == rest) {
            chord.key = known.key;
            return chord;
        }
    }
    // fail never returns, so no chord is returned on this path.
    error.fail("unknown key '" + std::string(rest) +
               "' (known: Tab Esc Enter Space F4 Left Right Up Down Home End)");
}

// The first word selects the kind of entry; each branch then reads its fields in a fixed order,
// and read.end() refuses anything left over.
Entry parse_entry(std::vector<Token> tokens, const LineError& error) {
    TokenReader read(std::move(tokens), error);
    const std::string keyword = read.word("an action or an observation");
    Entry entry;
    if (keyword == "uptime") {
        entry = SetUptime{read.integer<std::uint32_t>("milliseconds from 0 to 4294967295")};
    } else if (keyword == "start") {
        entry = Start{};
    } else if (keyword == "type") {
        // The control is read into a variable first, so its token is taken before the text's.
        std::string control = read.control("a control");
        entry = TypeText{std::move(control), read.text("the text to type")};
    } else if (keyword == "click") {
        entry = Click{read.control("a control")};
    } else if (keyword == "key") {
        entry = PressKey{parse_chord(read.word("a key such as Tab or Shift+Tab"), error)};
    } else if (keyword == "close") {
        entry = CloseWindow{};
    } else if (keyword == "state") {
        // The fields come in the order focus, bar, 编辑框1, 猜数, separated by bars; focus may also be
        // "none".
        Observation seen;
        read.keyword("focus");
        seen.focus = read.word("the focused control or none");
        if (seen.focus != "none" && std::find(kControlNames.begin(), kControlNames.end(),
                                              seen.focus) == kControlNames.end()) {
            error.fail("'" + seen.focus + "' names no control of the game window");
        }
        read.bar();
        read.keyword("bar");
        // The bar width is signed, so a negative width is accepted here.
        seen.bar = read.integer<std::int32_t>("a width in pixels");
        read.bar();
        read.keyword("编辑框1");
        const std::string shown = read.word("shown or hidden");
        if (shown != "shown" && shown != "hidden") {
            error.fail("expected shown or hidden, found '" + shown + "'");
        }
        seen.cheat_shown = shown == "shown";
        seen.cheat_text = read.text("the text of 编辑框1");
        read.bar();
        read.keyword("猜数");
        seen.guess_text = read.text("the text of 猜数");
        entry = State{std::move(seen)};
    } else if (keyword == "box") {
        std::string caption = read.text("the box's caption");
        entry = Box{{std::move(caption), read.text("the box's text")}};
    } else if (keyword == "answer") {
        const std::string how = read.word("how the box is answered");
        const auto* const known =
            std::find_if(std::begin(kAnswers), std::end(kAnswers),
                         [&how](const AnswerText& a) { return a.text == how; });
        if (known == std::end(kAnswers)) {
            error.fail("unknown answer '" + how + "' (known: ok enter space esc close)");
        }
        entry = Answer{known->how};
    } else if (keyword == "exit") {
        // "none" stands for a game still running; any other word must be a whole int, so "-1" is
        // accepted.
        const std::string code = read.word("an exit code or none");
        if (code == "none") {
            entry = Exit{};
        } else {
            int value = 0;
            const char* const end = code.data() + code.size();
            const auto [stop, status] = std::from_chars(code.data(), end, value);
            if (status != std::errc{} || stop != end) {
                error.fail("'" + code + "' is not an exit code");
            }
            entry = Exit{value};
        }
    } else if (keyword == "problem") {
        entry = Problem{read.text("what went wrong")};
    } else {
        error.fail("unknown keyword '" + keyword +
                   "' (actions: uptime start type click key close; observations: state box "
                   "answer exit problem)");
    }
    read.end();
    return entry;
}

// Indexes a table by the variant index, so kNames must follow the order of Entry's alternatives;
// the static_assert checks only that the counts match.
std::string_view name_of(const Entry& entry) {
    static constexpr std::string_view kNames[] = {"uptime", "start", "type",   "click",
                                                  "key",    "close", "state",  "box",
                                                  "answer", "exit",  "problem"};
    static_assert(std::size(kNames) == std::variant_size_v<Entry>);
    return kNames[entry.index()];
}

// Which lines may stand where: a top-level line is an action or the exit; under an action stand
// the boxes it opened and then its state; under a box, what the player tries while it is open
// and then the answer that closes it.
void check_placement(const Transcript& lines, std::size_t index, const LineError& error) {
    const Line& line = lines[index];
    // The first line is compared with depth -1, so it must be at depth 0; a line may go at most
    // one level deeper than the one before it, so depth 0 then 2 fails.
    const int previous_depth = index == 0 ? -1 : lines[index - 1].depth;
    if (line.depth > previous_depth + 1) {
        error.fail("indented too far: each level is two spaces deeper than the line it belongs to");
    }
    if (line.depth == 0) {
        if (!is_action(line.entry) && !std::holds_alternative<Exit>(line.entry)) {
            error.fail("'" + std::string(name_of(line.entry)) +
                       "' belongs under the action that caused it; indent it");
        }
        return;
    }
    // The nearest earlier line one level up is the parent. The depth rule above makes sure one is
    // found before index 0.
    std::size_t parent = index - 1;
    while (lines[parent].depth != line.depth - 1) {
        --parent;
    }
    // The sibling before this one, if any.
    const Line* sibling = nullptr;
    // Only lines between the parent and this one are searched, so a sibling always shares the
    // parent.
    for (std::size_t i = index - 1; i > parent; --i) {
        if (lines[i].depth == line.depth) {
            sibling = &lines[i];
            break;
        }
    }
    const Entry& above = lines[parent].entry;
    if (std::holds_alternative<Box>(above)) {
        // While a box is open, clicks and uptime changes are the only things that may be tried.
        const bool may_try = std::holds_alternative<Click>(line.entry) ||
                             std::holds_alternative<SetUptime>(line.entry);
        if (!may_try && !std::holds_alternative<Answer>(line.entry)) {
            error.fail("under a box stand only click and uptime, tried while it is open, and "
                       "the answer that closes it; found '" +
                       std::string(name_of(line.entry)) + "'");
        }
        // The answer closes the box, so it must be the last line under it.
        if (sibling != nullptr && std::holds_alternative<Answer>(sibling->entry)) {
            error.fail("the box is answered already; nothing more stands under it");
        }
    } else if (is_action(above)) {
        if (!std::holds_alternative<Box>(line.entry) &&
            !std::holds_alternative<State>(line.entry) &&
            !std::holds_alternative<Problem>(line.entry)) {
            error.fail("under an action stand only box, state and problem; found '" +
                       std::string(name_of(line.entry)) + "'");
        }
        // A box or problem that follows the state is refused; the state is what the player sees
        // once the action is over.
        if (sibling != nullptr && std::holds_alternative<State>(sibling->entry)) {
            error.fail("the state comes last under its action");
        }
    } else {
        // State, answer, exit and problem lines take nothing under them.
        error.fail("nothing stands under '" + std::string(name_of(above)) + "'");
    }
}

// Writes a text the way tokenize reads it: quotes and backslashes escaped, \n \r \t by name, other
// control bytes and 0x7F as \xHH in uppercase (0x1B gives "\x1B"). Bytes from 0x80 up pass
// through, so UTF-8 stays readable.
std::string in_quotes(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// Modifiers are always written in the order Ctrl, Shift, Alt, so "Shift+Ctrl+Tab" is written back
// as "Ctrl+Shift+Tab".
std::string chord_text(const KeyChord& chord) {
    std::string text;
    text += chord.ctrl ? "Ctrl+" : "";
    text += chord.shift ? "Shift+" : "";
    text += chord.alt ? "Alt+" : "";
    for (const KeyNameText& known : kKeyNames) {
        if (known.key == chord.key) {
            text += known.text;
        }
    }
    return text;
}

// Gives "?" for a value not in the table, a name that parse_entry never accepts.
std::string answer_text(BoxAnswer how) {
    for (const AnswerText& known : kAnswers) {
        if (known.how == how) {
            return std::string(known.text);
        }
    }
    return "?";
}

// Two spaces a level, the same as parse_scenario's indent / 2.
std::string indented(const Line& line) {
    return std::string(static_cast<std::size_t>(line.depth) * 2, ' ') + format_entry(line.entry);
}

} // namespace

// These six kinds are the ones that may stand at the top level besides exit.
bool is_action(const Entry& entry) noexcept {
    return std::holds_alternative<SetUptime>(entry) || std::holds_alternative<Start>(entry) ||
           std::holds_alternative<TypeText>(entry) || std::holds_alternative<Click>(entry) ||
           std::holds_alternative<PressKey>(entry) || std::holds_alternative<CloseWindow>(entry);
}

// Converts an entry whose alternative Action can be built from and throws logic_error for any
// other. parse_scenario calls it only for top-level steps after start and for the click and uptime
// lines under a box.
Action to_action(const Entry& entry) {
    return std::visit(
        [](const auto& e) -> Action {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_constructible_v<Action, E>) {
                return e;
            } else {
                throw std::logic_error("not an action");
            }
        },
        entry);
}

Scenario parse_scenario(std::string_view text, std::string_view file) {
    Scenario scenario;
    scenario.file = file;
    // A UTF-8 byte order mark is skipped once, before the first line; line numbers are unaffected.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    Transcript& lines = scenario.expected;
    int number = 0;
    bool started = false;
    bool ended = false;
    // `number` counts every line, blank and comment lines included, so errors and source_line
    // match the file as it is shown in an editor.
    while (!text.empty()) {
        ++number;
        const std::size_t newline = text.find('\n');
        std::string_view raw = text.substr(0, newline);
        // The last line may lack a newline; the whole remainder is then consumed.
        text.remove_prefix(newline == std::string_view::npos ? text.size() : newline + 1);
        // Windows line ends are accepted by dropping the carriage return.
        if (raw.ends_with('\r')) {
            raw.remove_suffix(1);
        }
        const LineError error(file, number);
        if (!is_utf8(raw)) {
            error.fail("the line is not UTF-8");
        }
        // A literal tab is refused even inside quotes; the \t escape is still allowed.
        if (raw.find('\t') != std::string_view::npos) {
            error.fail("tabs are not allowed; indent with two spaces a level");
        }
        // For a line of spaces only, find_first_not_of gives npos; min clamps it to the size, the
        // rest is empty and the line is skipped below.
        const std::size_t indent = std::min(raw.find_first_not_of(' '), raw.size());
        std::vector<Token> tokens = tokenize(raw.substr(indent), error);
        if (tokens.empty()) {
            continue; // blank or comment
        }
        // Checked after blank and comment lines are skipped, so a comment may be indented in any
        // way.
        if (indent % 2 != 0) {
            error.fail("indent with two spaces a level");
        }
        Line line{static_cast<int>(indent / 2), parse_entry(std::move(tokens), error), number};
        lines.push_back(std::move(line));
        // The line is pushed first because check_placement reads it at the back of `lines`.
        check_placement(lines, lines.size() - 1, error);

        const Line& added = lines.back();
        if (added.depth != 0) {
            continue;
        }
        // Indented lines after the exit are refused by check_placement, since nothing stands under
        // exit.
        if (ended) {
            error.fail("nothing follows exit");
        }
        if (std::holds_alternative<Exit>(added.entry)) {
            if (!started) {
                error.fail("exit before start");
            }
            ended = true;
        } else if (std::holds_alternative<Start>(added.entry)) {
            if (started) {
                error.fail("the game starts only once");
            }
            started = true;
        } else if (!started) {
            if (!std::holds_alternative<SetUptime>(added.entry)) {
                error.fail("only uptime comes before start");
            }
            // Before start, check_placement has already made every top-level line an action or the
            // exit, and only uptime gets through here.
            scenario.setup.push_back(std::get<SetUptime>(added.entry));
        } else {
            // Start itself is not a step; the runner calls started() for it.
            scenario.steps.push_back(to_action(added.entry));
        }
    }
    // `number` is the last line read, so the error points at the end of the file (0 for an empty
    // one).
    if (!ended) {
        throw ParseError(std::string(file) + ":" + std::to_string(number) +
                         ": the scenario ends without exit");
    }

    // The boxes, in the order in which the game is expected to show them.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Boxes are taken in file order, the order in which Player uses box_scripts through
        // next_box_.
        if (!std::holds_alternative<Box>(lines[i].entry)) {
            continue;
        }
        BoxScript script;
        bool answered = false;
        // Only direct children count: a state under a click tried in the box is two levels down
        // and skipped. The loop stops at the first line that is not deeper than the box.
        for (std::size_t j = i + 1; j < lines.size() && lines[j].depth > lines[i].depth; ++j) {
            if (lines[j].depth != lines[i].depth + 1) {
                continue;
            }
            if (const auto* answer = std::get_if<Answer>(&lines[j].entry)) {
                script.answer = answer->how;
                answered = true;
            } else {
                script.tries.push_back(to_action(lines[j].entry));
            }
        }
        // check_placement allows a box with nothing under it, so the missing answer is caught here
        // and reported at the box's own line.
        if (!answered) {
            LineError(file, lines[i].source_line)
                .fail("the box has no answer: say how the player closes it");
        }
        scenario.box_scripts.push_back(std::move(script));
    }
    return scenario;
}

Scenario load_scenario(const std::filesystem::path& path) {
    // Opened in binary mode, so the bytes reach parse_scenario unchanged and it handles any
    // carriage returns itself.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw ParseError(path.string() + ": cannot be read");
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return parse_scenario(text, path.string());
}

std::vector<std::filesystem::path> scenario_files(const std::filesystem::path& directory) {
    std::vector<std::filesystem::path> files;
    // Not recursive: only regular files directly in `directory` with the extension ".scenario".
    for (const auto& item : std::filesystem::directory_iterator(directory)) {
        if (item.is_regular_file() && item.path().extension() == ".scenario") {
            files.push_back(item.path());
        }
    }
    // Sorted so that the tests are registered in the same order on every run.
    std::sort(files.begin(), files.end());
    return files;
}

// Writes an entry in the syntax parse_entry reads, without the indent; indented() adds it.
std::string format_entry(const Entry& entry) {
    struct Formatter {
        std::string operator()(const SetUptime& e) const {
            return "uptime " + std::to_string(e.milliseconds);
        }
        std::string operator()(const Start& /*start*/) const { return "start"; }
        std::string operator()(const TypeText& e) const {
            return "type " + e.control + " " + in_quotes(e.text);
        }
        std::string operator()(const Click& e) const { return "click " + e.control; }
        std::string operator()(const PressKey& e) const { return "key " + chord_text(e.chord); }
        std::string operator()(const CloseWindow& /*close*/) const { return "close"; }
        std::string operator()(const State& e) const {
            const Observation& o = e.observed;
            // The fields are written in the order parse_entry reads them.
            return "state focus " + o.focus + " | bar " + std::to_string(o.bar) + " | 编辑框1 " +
                   (o.cheat_shown ? "shown " : "hidden ") + in_quotes(o.cheat_text) + " | 猜数 " +
                   in_quotes(o.guess_text);
        }
        std::string operator()(const Box& e) const {
            return "box " + in_quotes(e.seen.caption) + " " + in_quotes(e.seen.text);
        }
        std::string operator()(const Answer& e) const { return "answer " + answer_text(e.how); }
        std::string operator()(const Exit& e) const {
            // An exit with no code is written as "none", a game still running after the last step.
            return "exit " + (e.code ? std::to_string(*e.code) : std::string("none"));
        }
        std::string operator()(const Problem& e) const { return "problem " + in_quotes(e.message); }
    };
    return std::visit(Formatter{}, entry);
}

std::string format_transcript(const Transcript& transcript) {
    std::string text;
    for (const Line& line : transcript) {
        text += indented(line);
        text += '\n';
    }
    return text;
}

// std::mismatch walks both transcripts in step using Line's own equality, and stops at the first
// pair that differs or where either one ends.
std::string compare(const Scenario& scenario, const Transcript& recorded) {
    const Transcript& expected = scenario.expected;
    const auto [parted, _] =
        std::mismatch(expected.begin(), expected.end(), recorded.begin(), recorded.end());
    const auto index = static_cast<std::size_t>(parted - expected.begin());
    // Both transcripts are used up, so nothing differs; the empty string is what GoesAsWritten
    // expects.
    if (index == expected.size() && index == recorded.size()) {
        return {};
    }
    std::ostringstream out;
    // With 4 expected lines and 5 recorded ones whose first 4 match, the index is 4: expected has
    // nothing left, so the report says the game went on and shows the fifth recorded line.
    if (index < expected.size()) {
        out << scenario.file << ':' << expected[index].source_line
            << ": the game went otherwise\n  expected: " << indented(expected[index]) << '\n';
    } else {
        out << scenario.file << ": the game went on after the last line\n";
    }
    // "(nothing more)" when the recorded transcript ended before the expected one.
    out << "  recorded: "
        << (index < recorded.size() ? indented(recorded[index]) : "(nothing more)") << '\n'
        << "The whole recorded transcript:\n"
        << format_transcript(recorded);
    return out.str();
}

} // namespace dravelo::scenarios
