// Plays dravelo.exe from outside and checks what a player and a screen reader find: the window,
// its controls, the answers to guesses, the cheat box, the keyboard, the exit code.
//
//   dravelo_driver PATH\TO\dravelo.exe
//
// The checks run in the order of the table below against one game, each going on from where the
// one before left it. Exit code 0 when all of them hold, 1 otherwise, 2 on wrong usage.
//
// Texts are read with the wide calls and compared as Unicode (UTF-8 here), in whatever code page
// the system gives programs that are not Unicode; on a Chinese system (code page 936) one check
// reads them with the ANSI calls too, as the game's GBK bytes.
#include "game/game_window.h"
#include "tests/scenarios/named_controls.h"
#include "tests/support/gbk.h"
#include "tests/support/window_table.h"
#include "tests/win32/remote_game.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>
#include <windows.h>

namespace dravelo::win32_tests {
namespace {

namespace gw = game_window;

constexpr std::string_view kBoxCaption = "信息：";
constexpr std::string_view kTooBig = "大了,不是：";
constexpr std::string_view kTooSmall = "小了,不是：";
constexpr std::string_view kCorrect = "正确，就是：";
constexpr std::string_view kNewNumber = "按确定重新获取藏数";
constexpr const char* kFullWidthDigits[] = {"０", "１", "２", "３", "４",
                                            "５", "６", "７", "８", "９"};
// Characters outside GBK: beyond U+FFFF (a surrogate pair each: CJK Extension B, an emoji), and
// Korean, Latin and Greek ones that code page 936 lacks.
constexpr std::string_view kOutsideGbk = "𠀀😀한ÀÆ";

// What a check found wrong.
class Report {
  public:
    void fail(const std::string& message) { failures_.push_back(message); }
    void expect(bool holds, const std::string& message) {
        if (!holds) {
            fail(message);
        }
    }
    void expect_text(const std::string& actual, std::string_view expected,
                     const std::string& what) {
        if (actual != expected) {
            fail(what + ": \"" + actual + "\", expected \"" + std::string(expected) + '"');
        }
    }
    void expect_number(long actual, long expected, const std::string& what) {
        if (actual != expected) {
            fail(what + ": " + std::to_string(actual) + ", expected " + std::to_string(expected));
        }
    }
    [[nodiscard]] const std::vector<std::string>& failures() const noexcept { return failures_; }
    void clear() { failures_.clear(); }

  private:
    std::vector<std::string> failures_;
};

// A check cannot go on: what it would look at next is not there.
class Stop : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Play {
    RemoteGame& game;
    Report& report;

    [[nodiscard]] HWND control(ControlId id) const { return game.control(static_cast<int>(id)); }
    [[nodiscard]] int bar() const {
        const RECT rect = RemoteGame::outer_rect(control(gw::按钮2));
        return rect.right - rect.left;
    }
    [[nodiscard]] std::string text_of(ControlId id) const { return RemoteGame::text(control(id)); }
};

std::string name_of(const Play& play, HWND window) {
    if (window == nullptr) {
        return "nothing";
    }
    for (const scenarios::NamedControl& each : scenarios::kNamedControls) {
        if (play.control(each.id) == window) {
            return std::string(each.name);
        }
    }
    return window == play.game.window() ? "the game window" : "a window not of the game";
}

void expect_focus(Play& play, ControlId id, const std::string& when) {
    const HWND focused = play.game.focus();
    if (focused != play.control(id)) {
        play.report.fail(when + ": the focus is on " + name_of(play, focused) + ", expected " +
                         name_of(play, play.control(id)));
    }
}

std::string full_width(int number) {
    std::string text;
    for (const char digit : std::to_string(number)) {
        if (digit == '-') {
            text += '-';
        } else {
            text += kFullWidthDigits[digit - '0'];
        }
    }
    return text;
}

// Message boxes.

std::vector<HWND> visible_children(HWND parent, const wchar_t* class_name) {
    std::vector<HWND> found;
    for (HWND child = GetWindow(parent, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsWindowVisible(child) != FALSE && is_class(child, class_name)) {
            found.push_back(child);
        }
    }
    return found;
}

// The one box that the last action opened, checked as the player sees it: the caption, the
// text, one OK button, no icon, no owner, and the game window taking no input meanwhile.
HWND expect_box(Play& play, std::string_view text, const std::string& when) {
    // The second of two boxes opens as the first one's call returns, in the game's own process a
    // moment after the first has gone from the screen.
    (void)wait_until([&] { return !play.game.open_boxes().empty(); });
    const std::vector<HWND> boxes = play.game.open_boxes();
    if (boxes.size() != 1) {
        throw Stop(when + ": " + std::to_string(boxes.size()) +
                   " message boxes open, expected one with \"" + std::string(text) + '"');
    }
    HWND const box = boxes.front();
    play.game.wait_until_answerable(box);
    play.report.expect_text(RemoteGame::caption(box), kBoxCaption, when + ": the box's caption");
    play.report.expect_text(RemoteGame::box_text(box), text, when + ": the box's text");
    const std::vector<HWND> buttons = visible_children(box, L"Button");
    play.report.expect(buttons.size() == 1 && GetDlgCtrlID(buttons.front()) == IDOK,
                       when + ": the box shows " + std::to_string(buttons.size()) +
                           " buttons, expected OK alone");
    for (HWND const picture : visible_children(box, L"Static")) {
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(picture, GWL_STYLE));
        DWORD_PTR icon = 0;
        if ((style & SS_TYPEMASK) == SS_ICON &&
            SendMessageTimeoutW(picture, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, kWaitTimeoutMs,
                                &icon) != 0) {
            play.report.expect(icon == 0, when + ": the box shows an icon");
        }
    }
    play.report.expect(GetWindow(box, GW_OWNER) == nullptr, when + ": the box has an owner");
    play.report.expect(IsWindowEnabled(play.game.window()) == FALSE,
                       when + ": the game window is enabled while the box is open");
    return box;
}

void expect_box_closed(Play& play, HWND box, const std::string& how) {
    if (!wait_until([&] { return IsWindow(box) == FALSE || IsWindowVisible(box) == FALSE; })) {
        throw Stop("the box stayed open after " + how);
    }
    play.game.settle();
}

void answer_with_ok(Play& play, HWND box) {
    play.game.click(GetDlgItem(box, IDOK));
    expect_box_closed(play, box, "a click on its OK button");
}

void answer_with_key(Play& play, HWND box, WORD key, const char* name) {
    play.game.press(key);
    expect_box_closed(play, box, std::string("pressing ") + name);
}

void expect_no_box(Play& play, const std::string& when) {
    const std::vector<HWND> boxes = play.game.open_boxes();
    if (!boxes.empty()) {
        play.report.fail(when + ": a box opened: \"" + RemoteGame::box_text(boxes.front()) + '"');
        for (HWND const box : boxes) {
            answer_with_ok(play, box);
        }
    }
}

// After a box: the game window takes input again, the guess box is empty and the focus is back
// on 按钮1, which held it when the box opened. The game enables its window as the box's call
// returns, in its own process a moment after the box has gone from the screen.
void expect_back_from_box(Play& play, const std::string& when) {
    play.report.expect(wait_until([&] { return IsWindowEnabled(play.game.window()) != FALSE; }),
                       when + ": the game window stays disabled");
    play.game.settle();
    play.report.expect_text(play.text_of(gw::猜数), "", when + ": 猜数");
    expect_focus(play, gw::按钮1, when);
}

void type_into_guess_box(Play& play, const std::string& guess) {
    play.game.click(play.control(gw::猜数));
    expect_focus(play, gw::猜数, "after a click on 猜数");
    play.game.type(guess);
    play.report.expect_text(play.text_of(gw::猜数), guess, "猜数 after typing");
}

// The checks.

void check_window(Play& play) {
    Report& report = play.report;
    HWND const window = play.game.window();
    report.expect_text(RemoteGame::caption(window),
                       testing::utf8(testing::game_window_entry().text), "the title");
    const RECT outer = RemoteGame::outer_rect(window);
    report.expect_number(outer.right - outer.left, gw::kOuterWidth, "the outer width");
    report.expect_number(outer.bottom - outer.top, gw::kOuterHeight, "the outer height");
    // Centred on the primary display, each division truncating.
    report.expect_number(outer.left, (GetSystemMetrics(SM_CXSCREEN) - gw::kOuterWidth) / 2,
                         "the left edge");
    report.expect_number(outer.top, (GetSystemMetrics(SM_CYSCREEN) - gw::kOuterHeight) / 2,
                         "the top edge");
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    report.expect((style & WS_CAPTION) == WS_CAPTION, "the window has no title bar");
    report.expect((style & WS_SYSMENU) != 0, "the window has no window menu and close box");
    report.expect((style & WS_MINIMIZEBOX) != 0, "the window cannot be minimised");
    report.expect((style & WS_MAXIMIZEBOX) == 0, "the window can be maximised");
    report.expect((style & WS_THICKFRAME) == 0, "the window can be resized");
    report.expect(GetWindow(window, GW_OWNER) == nullptr,
                  "the window has an owner, so no taskbar button of its own");
}

// The window class the backend makes a control of each kind from.
const wchar_t* class_of_kind(ControlKind kind) {
    switch (kind) {
    case ControlKind::edit_box:
        return L"Edit";
    case ControlKind::label:
        return L"DraveloLabel";
    case ControlKind::push_button:
        return L"Button";
    case ControlKind::window:
        return kGameWindowClass;
    }
    return L"";
}

std::string describe(const RECT& rect) {
    return std::to_string(rect.left) + ',' + std::to_string(rect.top) + ' ' +
           std::to_string(rect.right - rect.left) + 'x' + std::to_string(rect.bottom - rect.top);
}

// The height of a line of text in the game's edit boxes, as the system's edit control lays it
// out: the height of its formatting rectangle (EM_GETRECT), a line of its font cut to what the
// box shows. The tallest answer is a whole line: the box asked taller than a line (猜数) shows
// one, and both boxes have the one font of the window's controls. (WM_GETFONT, which would name
// the font, answers nothing to another process under Wine.) Nothing when no box answers.
std::optional<int> edit_line_height(Play& play) {
    int line = 0;
    for (const Entry& entry : testing::game_window_controls()) {
        RECT format{};
        if (entry.kind == ControlKind::edit_box &&
            SendMessageTimeoutW(play.control(entry.id), EM_GETRECT, 0,
                                reinterpret_cast<LPARAM>(&format), SMTO_ABORTIFHUNG, kWaitTimeoutMs,
                                nullptr) != 0) {
            line = std::max(line, static_cast<int>(format.bottom - format.top));
        }
    }
    return line > 0 ? std::optional<int>(line) : std::nullopt;
}

// A single-line edit box as the window system shows it: its text area (its client area) one
// `line` high, in the middle of the box, and the box no taller than the line and its sunken edge
// unless it was asked taller. The edge is measured across the box, where no band widens it: the
// window's width less its client area's, one edge each side. Returns the height the box must
// have.
int check_edit_box_height(Report& report, const std::string& name, HWND box, int asked, int line) {
    RECT outer{};
    GetWindowRect(box, &outer);
    RECT text_area{};
    GetClientRect(box, &text_area);
    MapWindowPoints(box, nullptr, reinterpret_cast<POINT*>(&text_area), 2);
    const int edge =
        static_cast<int>(((outer.right - outer.left) - (text_area.right - text_area.left)) / 2);
    report.expect(edge > 0, name + ": no sunken edge around the text area, " + describe(text_area) +
                                " in " + describe(outer));
    report.expect_number(text_area.bottom - text_area.top, line,
                         name + ": the height of the text area, against a line of text");
    const long above = text_area.top - outer.top - edge;
    const long below = outer.bottom - text_area.bottom - edge;
    report.expect(above >= 0 && below >= 0 && std::abs(above - below) <= 1,
                  name + ": the text area is not in the middle: " + std::to_string(above) +
                      " pixels above it, " + std::to_string(below) + " below");
    return std::max(asked, line + 2 * edge);
}

void check_controls(Play& play) {
    Report& report = play.report;
    const std::optional<int> line = edit_line_height(play);
    report.expect(line.has_value(), "no edit box tells its line height (EM_GETRECT)");
    RECT client{};
    GetClientRect(play.game.window(), &client);
    std::vector<std::pair<std::string, RECT>> placed;
    for (const Entry& entry : testing::game_window_controls()) {
        const std::string name = testing::utf8(entry.name);
        const wchar_t* class_name = class_of_kind(entry.kind);
        const bool visible = (entry.flags & kVisibleFlag) != 0;
        const bool enabled = (entry.flags & kDisabledFlag) == 0;
        const bool tab_stop = (entry.flags & kTabStopFlag) != 0;
        HWND const control = play.control(entry.id);
        if (control == nullptr) {
            report.fail(name + ": no child window with id " + std::to_string(entry.id));
            continue;
        }
        report.expect(is_class(control, class_name), name + ": class " +
                                                         utf8_of(class_of(control)) +
                                                         ", expected " + utf8_of(class_name));
        // Where the core asks, in the client area: an edit box at least a line and its edges
        // high, 按钮2 as wide as the number drawn.
        const Rect& asked = entry.rect;
        int height = asked.height;
        if (entry.kind == ControlKind::edit_box && line) {
            height = check_edit_box_height(report, name, control, asked.height, *line);
        }
        const int width = entry.id == gw::按钮2 ? play.bar() : asked.width;
        const RECT expected{asked.left, asked.top, asked.left + width, asked.top + height};
        const RECT rect = play.game.rect_in_client(control);
        report.expect(EqualRect(&rect, &expected) != FALSE,
                      name + ": at " + describe(rect) + ", expected " + describe(expected));
        report.expect(rect.left >= client.left && rect.top >= client.top &&
                          rect.right <= client.right && rect.bottom <= client.bottom,
                      name + ": at " + describe(rect) + ", out of the client area " +
                          describe(client));
        for (const auto& [other_name, other] : placed) {
            RECT common{};
            if (IntersectRect(&common, &rect, &other) != FALSE) {
                std::string overlap = name;
                overlap.append(" at ").append(describe(rect)).append(" overlaps ");
                overlap.append(other_name).append(" at ").append(describe(other));
                report.fail(overlap);
            }
        }
        placed.emplace_back(name, rect);
        report.expect_text(RemoteGame::text(control), testing::utf8(entry.text),
                           name + ": the text");
        report.expect((IsWindowVisible(control) != FALSE) == visible,
                      name + (visible ? ": hidden" : ": shown"));
        report.expect((IsWindowEnabled(control) != FALSE) == enabled,
                      name + (enabled ? ": disabled" : ": enabled"));
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_STYLE));
        report.expect(((style & WS_TABSTOP) != 0) == tab_stop,
                      name + (tab_stop ? ": no tab stop" : ": a tab stop"));
        const auto extended = static_cast<DWORD>(GetWindowLongPtrW(control, GWL_EXSTYLE));
        if (entry.kind == ControlKind::edit_box) {
            report.expect((extended & WS_EX_CLIENTEDGE) != 0, name + ": no sunken edge");
            report.expect((style & ES_MULTILINE) == 0, name + ": more than one line");
        }
        if (entry.kind == ControlKind::push_button) {
            // Enter presses no button: none is a default button.
            report.expect((style & BS_TYPEMASK) == BS_PUSHBUTTON,
                          name + ": not a plain push button");
        }
    }
}

std::string hex_of(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        hex += kDigits[value >> 4];
        hex += kDigits[value & 0xF];
        hex += ' ';
    }
    return hex.empty() ? "nothing" : hex.substr(0, hex.size() - 1);
}

// A program that is not Unicode reads the game's texts in its own code page: on a Chinese system
// they are the game's GBK bytes, as they were when the game spoke ANSI. Nothing to read elsewhere.
void check_texts_read_as_ansi(Play& play) {
    constexpr UINT kChinese = 936;
    if (GetACP() != kChinese) {
        return;
    }
    // The window's title and every control's text that the table gives, as its GBK bytes.
    struct Shown {
        std::string name;
        HWND window;
        std::string_view gbk;
    };
    std::vector<Shown> expected{
        {"the title", play.game.window(), testing::game_window_entry().text}};
    for (const Entry& entry : testing::game_window_controls()) {
        if (*entry.text != '\0') {
            expected.push_back({testing::utf8(entry.name), play.control(entry.id), entry.text});
        }
    }
    for (const Shown& each : expected) {
        char buffer[256] = {};
        const int length = GetWindowTextA(each.window, buffer, sizeof(buffer));
        const std::string read(buffer, static_cast<std::size_t>(length > 0 ? length : 0));
        play.report.expect(read == each.gbk, each.name + ": GetWindowTextA read " + hex_of(read) +
                                                 ", not the GBK bytes of \"" +
                                                 testing::utf8(each.gbk) + "\", " +
                                                 hex_of(each.gbk));
    }
}

void check_start(Play& play) {
    const int bar = play.bar();
    play.report.expect(bar >= 0 && bar <= 99,
                       "按钮2 is " + std::to_string(bar) + " pixels wide, expected 0 to 99");
    expect_focus(play, gw::猜数, "at the start");
    play.report.expect(IsWindowEnabled(play.game.window()) != FALSE, "the game window disabled");
}

void check_enter_submits_nothing(Play& play) {
    const std::string guess = std::to_string(play.bar() + 1);
    play.game.type(guess); // the focus is in 猜数 from the start
    play.report.expect_text(play.text_of(gw::猜数), guess, "猜数 after typing");
    play.game.press(VK_RETURN);
    expect_no_box(play, "Enter in 猜数");
    play.report.expect_text(play.text_of(gw::猜数), guess, "猜数 after Enter");
    expect_focus(play, gw::猜数, "after Enter");
}

void check_guess_too_big(Play& play) {
    const int bar = play.bar();
    const std::string guess = play.text_of(gw::猜数); // typed by the check before
    play.game.click(play.control(gw::按钮1));
    HWND const box = expect_box(play, std::string(kTooBig) + guess,
                                "a guess of " + guess + " above " + std::to_string(bar));
    // The game window takes no clicks while the box is open.
    play.game.click(play.control(gw::按钮1));
    play.game.click(play.control(gw::作弊));
    play.report.expect(play.game.open_boxes().size() == 1,
                       "clicks on 按钮1 while a box is open opened another box");
    play.report.expect(IsWindowVisible(play.control(gw::编辑框1)) == FALSE,
                       "a click on 作弊 while a box is open showed 编辑框1");
    play.report.expect_text(play.text_of(gw::猜数), guess, "猜数 while the box is open");
    answer_with_ok(play, box);
    expect_back_from_box(play, "after the box");
    play.report.expect_number(play.bar(), bar, "按钮2's width after a wrong guess");
}

void check_guess_too_small(Play& play) {
    const int bar = play.bar();
    const std::string guess = std::to_string(bar - 1);
    type_into_guess_box(play, guess);
    play.game.click(play.control(gw::按钮1));
    HWND const box = expect_box(play, std::string(kTooSmall) + guess,
                                "a guess of " + guess + " below " + std::to_string(bar));
    answer_with_key(play, box, VK_ESCAPE, "Esc");
    expect_back_from_box(play, "after the box");
    play.report.expect_number(play.bar(), bar, "按钮2's width after a wrong guess");
}

// Typed as an input method types them, and repeated in the box as they were typed.
void check_guess_outside_gbk(Play& play) {
    const int bar = play.bar();
    const std::string guess = std::to_string(bar + 1) + std::string(kOutsideGbk);
    type_into_guess_box(play, guess);
    play.game.click(play.control(gw::按钮1));
    HWND const box = expect_box(play, std::string(kTooBig) + guess,
                                "a guess of " + guess + " above " + std::to_string(bar));
    answer_with_ok(play, box);
    expect_back_from_box(play, "after the box");
}

// The two boxes of a correct guess, then a new number.
void expect_correct(Play& play, int bar, const std::string& when) {
    HWND const first = expect_box(play, std::string(kCorrect) + std::to_string(bar), when);
    answer_with_ok(play, first);
    HWND const second = expect_box(play, kNewNumber, when + ", the second box");
    answer_with_key(play, second, VK_RETURN, "Enter");
    expect_no_box(play, when + ", after the second box");
    expect_back_from_box(play, when + ", after the boxes");
    const int drawn = play.bar();
    play.report.expect(drawn >= 0 && drawn <= 99, when + ": the new 按钮2 is " +
                                                      std::to_string(drawn) +
                                                      " pixels wide, expected 0 to 99");
}

void check_guess_correct(Play& play) {
    const int bar = play.bar();
    type_into_guess_box(play, std::to_string(bar));
    play.game.click(play.control(gw::按钮1));
    expect_correct(play, bar, "a guess of the bar's width " + std::to_string(bar));
}

void check_full_width_digits(Play& play) {
    // Set as a program sets it: no key types full-width digits.
    const std::string too_big = full_width(play.bar() + 1);
    play.game.set_text(play.control(gw::猜数), too_big);
    play.game.click(play.control(gw::按钮1));
    answer_with_ok(
        play, expect_box(play, std::string(kTooBig) + too_big, "the full-width guess " + too_big));
    const int bar = play.bar();
    const std::string exact = full_width(bar);
    play.game.set_text(play.control(gw::猜数), exact);
    play.game.click(play.control(gw::按钮1));
    expect_correct(play, bar, "the full-width guess " + exact);
}

void check_cheat_toggle(Play& play) {
    HWND const cheat_box = play.control(gw::编辑框1);
    const std::string number = std::to_string(play.bar());
    play.game.click(play.control(gw::作弊));
    play.report.expect(IsWindowVisible(cheat_box) != FALSE, "编辑框1 hidden after 作弊");
    play.report.expect_text(RemoteGame::text(cheat_box), number, "编辑框1 after 作弊");
    expect_focus(play, gw::作弊, "after a click on 作弊");
    play.game.click(play.control(gw::作弊));
    play.report.expect(IsWindowVisible(cheat_box) == FALSE, "编辑框1 shown after 作弊 twice");
    play.report.expect_text(RemoteGame::text(cheat_box), number, "编辑框1 after 作弊 twice");
}

void walk_focus(Play& play, WORD key, unsigned modifiers, std::initializer_list<ControlId> stops,
                const std::string& name) {
    for (const ControlId stop : stops) {
        play.game.press(key, modifiers);
        expect_focus(play, stop, name);
    }
}

void check_tab_order(Play& play) {
    play.game.click(play.control(gw::猜数));
    expect_focus(play, gw::猜数, "after a click on 猜数");
    const ControlId guess = gw::猜数;
    const ControlId submit = gw::按钮1;
    const ControlId bar = gw::按钮2;
    const ControlId cheat = gw::作弊;
    const ControlId cheat_box = gw::编辑框1;
    walk_focus(play, VK_TAB, kNoModifier, {submit, bar, cheat, guess}, "Tab");
    walk_focus(play, VK_TAB, kShift, {cheat, bar, submit, guess}, "Shift+Tab");

    // With 编辑框1 shown it is the last stop. Space presses the focused 作弊.
    walk_focus(play, VK_TAB, kShift, {cheat}, "Shift+Tab");
    play.game.press(VK_SPACE);
    play.report.expect(IsWindowVisible(play.control(gw::编辑框1)) != FALSE,
                       "Space on 作弊 did not show 编辑框1");
    walk_focus(play, VK_TAB, kNoModifier, {cheat_box, guess}, "Tab with 编辑框1 shown");
    walk_focus(play, VK_TAB, kShift, {cheat_box, cheat}, "Shift+Tab with 编辑框1 shown");
    play.game.press(VK_SPACE);
    play.report.expect(IsWindowVisible(play.control(gw::编辑框1)) == FALSE,
                       "Space on 作弊 did not hide 编辑框1");
    walk_focus(play, VK_TAB, kNoModifier, {guess}, "Tab with 编辑框1 hidden again");
}

void check_escape_ends(Play& play) {
    play.game.press(VK_ESCAPE);
    if (!wait_until([&] { return !play.game.running(); })) {
        throw Stop("the game window is still there after Esc");
    }
    const std::optional<DWORD> code = play.game.wait_for_exit();
    if (!code) {
        throw Stop("the process still runs after its window closed");
    }
    play.report.expect_number(static_cast<long>(*code), 0, "the exit code");
}

struct Check {
    const char* title;
    void (*run)(Play&);
};

constexpr Check kChecks[] = {
    {"the game window: title, size, centred, frame", check_window},
    {"the controls: class, rectangle in the client area, text, visibility, tab stop",
     check_controls},
    {"in code page 936, the texts read by an ANSI program are the game's GBK bytes",
     check_texts_read_as_ansi},
    {"at the start: the bar from 0 to 99, the focus in 猜数", check_start},
    {"Enter in 猜数 submits nothing", check_enter_submits_nothing},
    {"a guess above the bar: one box, clicks blocked, then the focus on 按钮1",
     check_guess_too_big},
    {"a guess below the bar, the box closed with Esc", check_guess_too_small},
    {"a guess with characters outside GBK comes back unchanged in the box",
     check_guess_outside_gbk},
    {"a correct guess: two boxes, then a new bar", check_guess_correct},
    {"full-width digits are judged as the number", check_full_width_digits},
    {"作弊 shows the number in 编辑框1, then hides it", check_cheat_toggle},
    {"Tab and Shift+Tab, with 编辑框1 hidden and shown", check_tab_order},
    {"Esc ends the game with exit code 0", check_escape_ends},
};

void print(const std::string& line) {
    std::printf("%s\n", line.c_str());
    (void)std::fflush(stdout);
}

int run(const std::string& program) {
    let_wine_draw_frames();
    int passed = 0;
    int failed = 0;
    try {
        RemoteGame game(program);
        Report report;
        Play play{game, report};
        bool stopped = false;
        for (const Check& check : kChecks) {
            if (stopped) {
                print(std::string("[SKIP] ") + check.title);
                ++failed;
                continue;
            }
            report.clear();
            try {
                check.run(play);
            } catch (const std::exception& error) {
                report.fail(std::string("stopped: ") + error.what());
                stopped = true; // the game is in no known state for the checks after it
            }
            print(std::string(report.failures().empty() ? "[ OK ] " : "[FAIL] ") + check.title);
            for (const std::string& failure : report.failures()) {
                print("       " + failure);
            }
            ++(report.failures().empty() ? passed : failed);
        }
    } catch (const std::exception& error) {
        print(std::string("[FAIL] the game did not start: ") + error.what());
        ++failed;
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}

} // namespace
} // namespace dravelo::win32_tests

int main(int argc, char** argv) {
    if (argc != 2) {
        (void)std::fprintf(stderr, "usage: dravelo_driver PATH\\TO\\dravelo.exe\n");
        return 2;
    }
    return dravelo::win32_tests::run(argv[1]);
}
