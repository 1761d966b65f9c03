// The seam's contract, checked the same way on every backend (see conformance.h).
#include "tests/seam/conformance.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace dravelo {

// Static, as the printers below, for the lookup by argument that finds it from dravelo::seam.
// NOLINTNEXTLINE(misc-use-anonymous-namespace)
static const char* name_of(Key key) {
    switch (key) {
    case Key::tab:
        return "Tab";
    case Key::escape:
        return "Esc";
    case Key::enter:
        return "Enter";
    case Key::space:
        return "Space";
    case Key::f4:
        return "F4";
    case Key::left:
        return "Left";
    case Key::right:
        return "Right";
    case Key::up:
        return "Up";
    case Key::down:
        return "Down";
    case Key::home:
        return "Home";
    case Key::end:
        return "End";
    case Key::other:
        return "other";
    }
    return "?";
}

// A failure names the window by its number, and the key. Of this file only: where other printers
// for them are linked in, neither sees the other. Static, not in an unnamed namespace, which
// argument-dependent lookup would not search.
// NOLINTBEGIN(misc-use-anonymous-namespace)
[[maybe_unused]] static void PrintTo(SystemWindow window, std::ostream* out) {
    *out << "window " << static_cast<std::uintptr_t>(window);
}
[[maybe_unused]] static void PrintTo(Key key, std::ostream* out) {
    *out << name_of(key);
}
// NOLINTEND(misc-use-anonymous-namespace)

} // namespace dravelo

namespace dravelo::seam {
namespace {

enum class Kind : std::uint8_t { click, key_down, close_request, activated, deactivated, changed };

const char* name_of(Kind kind) {
    switch (kind) {
    case Kind::click:
        return "on_click";
    case Kind::key_down:
        return "on_key_down";
    case Kind::close_request:
        return "on_close_request";
    case Kind::activated:
        return "on_activated";
    case Kind::deactivated:
        return "on_deactivated";
    case Kind::changed:
        return "on_content_changed";
    }
    return "?";
}

std::string name_of(Key key, Modifiers modifiers) {
    return std::string(modifiers.ctrl ? "Ctrl+" : "") + (modifiers.shift ? "Shift+" : "") +
           (modifiers.alt ? "Alt+" : "") + name_of(key);
}

struct Report {
    Kind kind;
    SystemWindow window;
    Key key = Key::other;
    Modifiers modifiers = {};
    SystemWindow focus = SystemWindow::none; // what focus() gave while it was reported
};

// The core's side of the seam, as a record of every report.
class Recorder final : public PlatformEvents {
  public:
    explicit Recorder(Platform& platform) : platform_(platform) {}

    std::vector<Report> reports;
    // Consumes the keys that the core's rules take (Tab and Shift+Tab, Esc, Enter), as the core
    // does; with false, none.
    bool consume_keys = true;
    // Gives the focus to this control on each activation, as the core does.
    SystemWindow focus_on_activation = SystemWindow::none;

    [[nodiscard]] int count(Kind kind, SystemWindow window = SystemWindow::none) const {
        return static_cast<int>(std::count_if(reports.begin(), reports.end(), [&](const Report& r) {
            return r.kind == kind && (window == SystemWindow::none || r.window == window);
        }));
    }
    [[nodiscard]] const Report* last(Kind kind) const {
        const auto found =
            std::find_if(reports.rbegin(), reports.rend(),
                         [kind](const Report& report) { return report.kind == kind; });
        return found != reports.rend() ? &*found : nullptr;
    }
    [[nodiscard]] std::string summary() const {
        std::string all = "reports:";
        for (const Report& each : reports) {
            all += std::string(" ") + name_of(each.kind) + "(" +
                   std::to_string(static_cast<std::uintptr_t>(each.window));
            if (each.kind == Kind::key_down) {
                all += ", " + name_of(each.key, each.modifiers);
            }
            all += ")";
        }
        return all;
    }

    void on_click(SystemWindow button) override { add({Kind::click, button}); }
    bool on_key_down(SystemWindow target, Key key, Modifiers modifiers) override {
        add({Kind::key_down, target, key, modifiers});
        const bool shift_at_most = !modifiers.ctrl && !modifiers.alt;
        return consume_keys && ((key == Key::tab && shift_at_most) ||
                                ((key == Key::escape || key == Key::enter) && modifiers.none()));
    }
    void on_close_request(SystemWindow window) override { add({Kind::close_request, window}); }
    void on_activated(SystemWindow window) override {
        add({Kind::activated, window});
        if (focus_on_activation != SystemWindow::none) {
            platform_.set_focus(focus_on_activation);
        }
    }
    void on_deactivated(SystemWindow window) override {
        Report report{Kind::deactivated, window};
        report.focus = platform_.focus();
        add(report);
    }
    void on_content_changed(SystemWindow edit_box) override { add({Kind::changed, edit_box}); }

  private:
    void add(const Report& report) { reports.push_back(report); }

    Platform& platform_;
};

// Texts as the core holds them, GB18030 bytes: ASCII, Chinese of GBK, and characters that GBK
// lacks (four bytes each: U+20000 and U+1F600).
constexpr std::array<const char*, 6> kTexts{
    "",
    "12 abc",
    "\xB2\xC2\xCA\xFD",                   // 猜数
    "\xCC\xE1\xCA\xBE\xA3\xBA",           // 提示：
    "\x95\x32\x82\x36",                   // U+20000
    "a\x95\x32\x82\x36\x94\x39\xFC\x36z", // a U+20000 U+1F600 z
};

// A window with an edit box, a label and two push buttons, as the core makes one.
struct Form {
    SystemWindow window = SystemWindow::none;
    SystemWindow edit = SystemWindow::none;
    SystemWindow label = SystemWindow::none;
    SystemWindow button = SystemWindow::none;
    SystemWindow other = SystemWindow::none;
};

constexpr Rect kEditRect{10, 12, 120, 24};
constexpr Rect kLabelRect{10, 44, 120, 20};
constexpr Rect kButtonRect{150, 10, 80, 30};
constexpr Rect kOtherRect{150, 50, 80, 30};

const std::array<ControlDescription, 4> kControls{{
    {ControlKind::edit_box, "edit", 1, kEditRect, "", false, true},
    {ControlKind::label, "label", 2, kLabelRect, "\xCC\xE1\xCA\xBE\xA3\xBA", false, false},
    {ControlKind::push_button, "button", 3, kButtonRect, "OK", false, true},
    {ControlKind::push_button, "other", 4, kOtherRect, "\xB2\xC2\xCA\xFD", false, true},
}};

class Seam : public ::testing::Test {
  protected:
    Seam() : backend_(make_backend()), events(backend_->platform()) {}

    void SetUp() override { platform().connect(&events); }
    void TearDown() override {
        for (const SystemWindow window : windows_) {
            platform().destroy(window);
        }
        backend_->settle();
        platform().connect(nullptr);
    }

    Platform& platform() { return backend_->platform(); }
    Backend& backend() { return *backend_; }

    [[nodiscard]] Rect window_rect() {
        const Size screen = platform().screen_size();
        return {(screen.width - 300) / 2, (screen.height - 200) / 2, 300, 200};
    }

    // The form, its controls shown; the window hidden, or shown and active with the focus in the
    // edit box.
    Form make_form(bool shown) {
        Form form;
        form.window = platform().create_window(
            {window_rect(), "Seam \xB2\xE2\xCA\xD4", false, true, false, kControls}); // Seam 测试
        if (form.window == SystemWindow::none) {
            ADD_FAILURE() << "create_window failed";
            return form;
        }
        windows_.push_back(form.window);
        form.edit = platform().create_control(form.window, kControls[0]);
        form.label = platform().create_control(form.window, kControls[1]);
        form.button = platform().create_control(form.window, kControls[2]);
        form.other = platform().create_control(form.window, kControls[3]);
        for (const SystemWindow control : {form.edit, form.label, form.button, form.other}) {
            EXPECT_NE(control, SystemWindow::none);
            platform().show(control, ShowMode::show_without_activating);
        }
        if (shown) {
            events.focus_on_activation = form.edit;
            platform().show(form.window, ShowMode::show);
            backend().settle();
            events.focus_on_activation = SystemWindow::none;
            EXPECT_EQ(platform().focus(), form.edit) << "the form did not come up active";
            events.reports.clear();
        }
        return form;
    }

    // The text a window shows, read as the core reads it.
    std::string text_of(SystemWindow window) {
        const std::size_t length = platform().text_length(window);
        std::string text(length + 1, '\x7F');
        const std::size_t copied = platform().get_text(window, text.data(), text.size());
        EXPECT_LE(copied, length) << "get_text gave more than text_length said";
        text.resize(std::min(copied, length));
        return text;
    }

  private:
    std::unique_ptr<Backend> backend_;
    std::vector<SystemWindow> windows_;

  protected:
    Recorder events;
};

// Creation.

TEST_F(Seam, WindowsAndControlsAreMadeHiddenWithWhatTheyWereGiven) {
    const Rect outer = window_rect();
    const SystemWindow window =
        platform().create_window({outer, "Seam \xB2\xE2\xCA\xD4", false, true, false, kControls});
    ASSERT_NE(window, SystemWindow::none);
    EXPECT_TRUE(platform().exists(window));
    EXPECT_FALSE(platform().is_visible(window));
    EXPECT_EQ(platform().outer_rect(window), outer);
    EXPECT_EQ(text_of(window), "Seam \xB2\xE2\xCA\xD4");
    for (const ControlDescription& description : kControls) {
        SCOPED_TRACE(description.name);
        const SystemWindow control = platform().create_control(window, description);
        ASSERT_NE(control, SystemWindow::none);
        EXPECT_TRUE(platform().exists(control));
        EXPECT_FALSE(platform().is_visible(control));
        EXPECT_TRUE(platform().is_enabled(control));
        EXPECT_EQ(platform().outer_rect(control), description.outer);
        EXPECT_EQ(text_of(control), description.text);
    }
    ControlDescription disabled = kControls[2];
    disabled.disabled = true;
    const SystemWindow made_disabled = platform().create_control(window, disabled);
    EXPECT_FALSE(platform().is_enabled(made_disabled));
    EXPECT_EQ(platform().create_control(SystemWindow::none, kControls[2]), SystemWindow::none)
        << "a control needs a window";
    platform().destroy(window);
    EXPECT_TRUE(events.reports.empty()) << events.summary();
}

TEST_F(Seam, DestroyingAWindowTakesItsControlsAlong) {
    const Form form = make_form(true);
    platform().destroy(form.window);
    for (const SystemWindow each : {form.window, form.edit, form.label, form.button, form.other}) {
        EXPECT_FALSE(platform().exists(each));
    }
    backend().settle();
    EXPECT_EQ(events.count(Kind::close_request), 0) << "destroying is no close request";
}

// Showing, enabling, placing, stacking.

TEST_F(Seam, AControlIsVisibleOnlyWhileItAndItsWindowAreShown) {
    const Form form = make_form(false);
    EXPECT_FALSE(platform().is_visible(form.button)) << "its window is hidden";
    platform().show(form.window, ShowMode::show);
    backend().settle();
    EXPECT_TRUE(platform().is_visible(form.window));
    EXPECT_TRUE(platform().is_visible(form.button));
    platform().show(form.button, ShowMode::hide);
    EXPECT_FALSE(platform().is_visible(form.button));
    platform().show(form.button, ShowMode::show_without_activating);
    EXPECT_TRUE(platform().is_visible(form.button));
    platform().show(form.window, ShowMode::hide);
    EXPECT_FALSE(platform().is_visible(form.window));
    EXPECT_FALSE(platform().is_visible(form.button));
}

TEST_F(Seam, EnabledIsAWindowsOwnState) {
    const Form form = make_form(true);
    platform().set_enabled(form.window, false);
    EXPECT_FALSE(platform().is_enabled(form.window));
    EXPECT_TRUE(platform().is_enabled(form.button)) << "its own state, whatever its window's";
    platform().set_enabled(form.window, true);
    platform().set_enabled(form.button, false);
    EXPECT_FALSE(platform().is_enabled(form.button));
    EXPECT_TRUE(platform().is_enabled(form.window));
    platform().set_enabled(form.button, true);
    EXPECT_TRUE(platform().is_enabled(form.button));
}

TEST_F(Seam, RectanglesReadBackAsTheyWereSet) {
    const Form form = make_form(true);
    for (const Rect rect : {Rect{20, 30, 57, 8}, Rect{20, 30, 0, 8}, Rect{0, 0, 1, 1}}) {
        platform().set_outer_rect(form.button, rect);
        EXPECT_EQ(platform().outer_rect(form.button), rect) << "a control, in its window";
    }
    Rect moved = window_rect();
    moved.left += 7;
    moved.top += 5;
    platform().set_outer_rect(form.window, moved);
    backend().settle();
    EXPECT_EQ(platform().outer_rect(form.window), moved) << "a window, on the screen";
    EXPECT_EQ(events.count(Kind::activated) + events.count(Kind::deactivated), 0)
        << "placing activates nothing: " << events.summary();
}

TEST_F(Seam, PlaceBelowStacksTheControls) {
    const Form form = make_form(true);
    platform().place_below(form.other, SystemWindow::none);
    platform().place_below(form.button, form.other);
    platform().place_below(form.label, form.button);
    platform().place_below(form.edit, form.label);
    const std::vector<SystemWindow> expected{form.other, form.button, form.label, form.edit};
    EXPECT_EQ(backend().stacking(form.window), expected);
    platform().place_below(form.edit, SystemWindow::none);
    const std::vector<SystemWindow> edit_on_top{form.edit, form.other, form.button, form.label};
    EXPECT_EQ(backend().stacking(form.window), edit_on_top);
}

// The least height holds one line of the font the box draws its text in, and the box's edges, as
// the window system draws them: no less, or the text is cut, and no more.
TEST_F(Seam, AnEditBoxOfTheLeastHeightHoldsALineOfItsFontAndItsEdges) {
    const Form form = make_form(true);
    const std::int32_t least = platform().minimum_edit_height();
    Rect rect = kEditRect;
    rect.height = least;
    platform().set_outer_rect(form.edit, rect);
    backend().settle();
    const std::optional<DrawnEdit> drawn = backend().drawn_edit(form.edit);
    if (!drawn) {
        GTEST_SKIP() << "no window system draws this backend's edit boxes";
    }
    EXPECT_GT(drawn->line, 0);
    EXPECT_GT(drawn->edges, 0);
    EXPECT_EQ(least, drawn->line + drawn->edges)
        << "the box draws a line of " << drawn->line << " px between edges of " << drawn->edges
        << " px";
}

// Texts.

// Every text comes back whole, in a buffer of any size and in one of text_length + 1 bytes, as
// the core reads it.
TEST_F(Seam, TextsComeBackAsTheyWereSetAndTheirLengthIsNeverShort) {
    const Form form = make_form(true);
    for (const char* text : kTexts) {
        for (const SystemWindow window : {form.window, form.edit, form.label, form.button}) {
            SCOPED_TRACE("window " + std::to_string(static_cast<std::uintptr_t>(window)) +
                         ", text of " + std::to_string(std::strlen(text)) + " bytes");
            platform().set_text(window, text);
            std::array<char, 256> whole{};
            const std::size_t copied = platform().get_text(window, whole.data(), whole.size());
            EXPECT_EQ(std::string(whole.data(), copied), text);
            EXPECT_GE(platform().text_length(window), copied)
                << "a buffer of text_length + 1 bytes would cut the text short";
            EXPECT_EQ(text_of(window), text);
        }
    }
}

TEST_F(Seam, GetTextCutsAtTheBufferAndEndsWithANul) {
    const Form form = make_form(true);
    platform().set_text(form.label, "12 abc");
    std::array<char, 4> small{'x', 'x', 'x', 'x'};
    EXPECT_EQ(platform().get_text(form.label, small.data(), small.size()), 3u);
    EXPECT_EQ(std::string(small.data()), "12 ");
    EXPECT_EQ(platform().get_text(form.label, small.data(), 1), 0u);
    EXPECT_EQ(small[0], '\0');
    EXPECT_EQ(platform().get_text(form.label, small.data(), 0), 0u) << "no room, not even a NUL";
}

TEST_F(Seam, SetTextReportsAnEditBoxChangeBeforeItReturns) {
    const Form form = make_form(true);
    for (const char* text : {"42", "42", ""}) {
        const bool changes = text_of(form.edit) != text;
        events.reports.clear();
        platform().set_text(form.edit, text);
        const int while_setting = events.count(Kind::changed, form.edit);
        // The core raises its own event for every write; a text that stays the same may go
        // unreported.
        if (changes) {
            EXPECT_GE(while_setting, 1) << "no change reported before set_text returned";
        }
        backend().settle();
        EXPECT_EQ(events.count(Kind::changed, form.edit), while_setting)
            << "a change reported after set_text returned counts as the player's edit";
    }
    events.reports.clear();
    platform().set_text(form.label, "x");
    platform().set_text(form.button, "x");
    platform().set_text(form.window, "x");
    backend().settle();
    EXPECT_EQ(events.count(Kind::changed), 0) << "only an edit box's content changes";
}

// Activation and focus.

TEST_F(Seam, ShowingAWindowActivatesItAndReportsIt) {
    const Form form = make_form(false);
    EXPECT_EQ(events.count(Kind::activated), 0) << "hidden, it is not active";
    events.focus_on_activation = form.button;
    platform().show(form.window, ShowMode::show); // reported now, or from the loop
    backend().settle();
    EXPECT_GE(events.count(Kind::activated, form.window), 1) << events.summary();
    EXPECT_EQ(events.count(Kind::activated) - events.count(Kind::activated, form.window), 0);
    EXPECT_TRUE(platform().any_window_active());
    EXPECT_EQ(platform().focus(), form.button)
        << "the focus given while the activation is reported stays";
}

TEST_F(Seam, FocusIsTheFocusedControl) {
    const Form form = make_form(true);
    for (const SystemWindow control : {form.button, form.other, form.edit}) {
        platform().set_focus(control);
        backend().settle();
        EXPECT_EQ(platform().focus(), control);
    }
}

TEST_F(Seam, ActivatingAgainIsReported) {
    const Form form = make_form(true);
    platform().activate(form.window); // active already: at most reported again
    backend().settle();
    EXPECT_EQ(events.count(Kind::deactivated), 0) << events.summary();
    EXPECT_TRUE(platform().any_window_active());
}

// What the player does.

TEST_F(Seam, AClickOnAPushButtonReportsAClickAndFocusesIt) {
    const Form form = make_form(true);
    backend().click(form.button);
    backend().settle();
    EXPECT_EQ(events.count(Kind::click, form.button), 1) << events.summary();
    EXPECT_EQ(events.count(Kind::click), 1);
    EXPECT_EQ(platform().focus(), form.button);

    events.reports.clear();
    backend().click(form.label);
    backend().settle();
    EXPECT_EQ(events.count(Kind::click), 0) << "a label is no button";
}

TEST_F(Seam, SpaceOnTheFocusedButtonReportsAClick) {
    const Form form = make_form(true);
    platform().set_focus(form.button);
    backend().settle();
    events.consume_keys = false;
    backend().press(Key::space, {});
    backend().settle();
    EXPECT_EQ(events.count(Kind::click, form.button), 1) << events.summary();
    const Report* key = events.last(Kind::key_down);
    ASSERT_NE(key, nullptr) << "the key itself is reported first";
    EXPECT_EQ(key->window, form.button);
    EXPECT_EQ(key->key, Key::space);
}

// Every key the seam names, pressed in the focused edit box: reported once, from the box, as that
// key with its modifiers. Tab, Esc and Enter the core consumes, and nothing more comes of them; of
// the others, Space types a space and Alt+F4 asks to close the window (the arrows, Home and End
// move the caret: see below).
TEST_F(Seam, EveryKeyIsReportedAsItselfWhereTheFocusIs) {
    const Form form = make_form(true);
    constexpr Modifiers kNone;
    constexpr Modifiers kShift{false, true, false};
    constexpr Modifiers kAlt{false, false, true};
    const struct {
        Key key = Key::other;
        Modifiers modifiers;
    } keys[] = {
        {Key::tab, kNone},   {Key::tab, kShift}, {Key::escape, kNone}, {Key::enter, kNone},
        {Key::space, kNone}, {Key::f4, kAlt},    {Key::left, kNone},   {Key::right, kNone},
        {Key::up, kNone},    {Key::down, kNone}, {Key::home, kNone},   {Key::end, kNone},
    };
    std::string typed;
    for (const auto& each : keys) {
        SCOPED_TRACE(name_of(each.key, each.modifiers));
        events.reports.clear();
        backend().press(each.key, each.modifiers);
        backend().settle();
        // A modifier going down is a key of its own, which a window system may report too, as
        // other.
        const auto named = [](const Report& r) {
            return r.kind == Kind::key_down && r.key != Key::other;
        };
        ASSERT_EQ(std::count_if(events.reports.begin(), events.reports.end(), named), 1)
            << events.summary();
        const Report& report = *std::find_if(events.reports.begin(), events.reports.end(), named);
        EXPECT_EQ(report.key, each.key) << events.summary();
        EXPECT_EQ(report.window, form.edit);
        EXPECT_EQ(report.modifiers.shift, each.modifiers.shift);
        EXPECT_EQ(report.modifiers.ctrl, each.modifiers.ctrl);
        EXPECT_EQ(report.modifiers.alt, each.modifiers.alt);
        if (each.key == Key::space) {
            typed += ' ';
        }
        EXPECT_EQ(platform().focus(), form.edit) << "the focus stays in the box";
        EXPECT_EQ(text_of(form.edit), typed);
        EXPECT_EQ(events.count(Kind::close_request), each.key == Key::f4 ? 1 : 0)
            << events.summary();
        EXPECT_EQ(events.count(Kind::close_request, form.window), events.count(Kind::close_request))
            << "only the window asks to close";
    }
}

// The keys that move an edit box's caret, each followed by a character typed where it went: Up
// goes back as Left does and Down on as Right does, the box having one line.
TEST_F(Seam, TheEditingKeysMoveTheCaretWhereTheTextIsTyped) {
    const Form form = make_form(true);
    backend().type("13");
    const struct {
        Key key = Key::other;
        const char* then_typed = "";
        const char* text = "";
    } steps[] = {
        {Key::home, "a", "a13"},  {Key::end, "z", "a13z"},      {Key::left, "b", "a13bz"},
        {Key::up, "c", "a13cbz"}, {Key::right, "d", "a13cbdz"}, {Key::down, "e", "a13cbdze"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(name_of(step.key)) + ", then " + step.then_typed);
        backend().press(step.key, {});
        backend().type(step.then_typed);
        backend().settle();
        ASSERT_EQ(text_of(form.edit), step.text) << events.summary();
    }
}

TEST_F(Seam, TypingIntoAnEditBoxReportsEachChange) {
    const Form form = make_form(true);
    events.consume_keys = false;
    backend().type("12");
    backend().settle();
    EXPECT_EQ(text_of(form.edit), "12");
    EXPECT_EQ(events.count(Kind::changed, form.edit), 2) << events.summary();
    EXPECT_GE(events.count(Kind::key_down, form.edit), 2);
}

// The core makes disabled, or disables, the controls the player is not to use, the focused one
// too: what the player then types or clicks there changes nothing and is reported from none of
// them. (Where the keys go instead is the window system's: to no control, or to the next.)
TEST_F(Seam, ADisabledControlTakesNoInputAndReportsNothing) {
    const Form form = make_form(true);
    ControlDescription made_disabled = kControls[3];
    made_disabled.name = "made disabled";
    made_disabled.id = 5;
    made_disabled.outer = {150, 90, 80, 30};
    made_disabled.disabled = true;
    const SystemWindow made = platform().create_control(form.window, made_disabled);
    platform().show(made, ShowMode::show_without_activating);
    platform().set_text(form.edit, "12");
    platform().set_enabled(form.button, false);
    platform().set_enabled(form.edit, false); // while it has the focus
    backend().settle();
    events.reports.clear();

    backend().click(form.edit);
    backend().type("34");
    backend().click(form.button);
    backend().click(made);
    backend().settle();
    EXPECT_EQ(text_of(form.edit), "12");
    EXPECT_EQ(std::count_if(events.reports.begin(), events.reports.end(),
                            [&](const Report& r) {
                                return r.window == form.edit || r.window == form.button ||
                                       r.window == made;
                            }),
              0)
        << "reported from a disabled control: " << events.summary();
    EXPECT_NE(platform().focus(), form.button) << "a disabled button takes no focus";
    EXPECT_NE(platform().focus(), made) << "a disabled button takes no focus";
    EXPECT_NE(platform().focus(), form.edit) << "a disabled edit box keeps no focus";

    // Enabled again, the button takes a click as before.
    platform().set_enabled(form.button, true);
    platform().set_enabled(form.edit, true);
    events.reports.clear();
    backend().click(form.button);
    backend().settle();
    EXPECT_EQ(events.count(Kind::click, form.button), 1) << events.summary();
}

// Input that the window system holds for a window when the core destroys it, and input that
// comes afterwards, reaches nothing: nothing is reported once `destroy` has returned.
TEST_F(Seam, InputForADestroyedWindowReachesNothing) {
    const Form form = make_form(true);
    events.consume_keys = false;
    backend().type("12");
    backend().click(form.button);
    backend().press(Key::space, {});
    platform().destroy(form.window);
    events.reports.clear();
    backend().settle();
    EXPECT_TRUE(events.reports.empty()) << "after destroy: " << events.summary();

    events.reports.clear();
    backend().press(Key::tab, {});
    backend().type("3");
    backend().press(Key::f4, {false, false, true});
    backend().settle();
    EXPECT_TRUE(events.reports.empty()) << "after destroy: " << events.summary();
    EXPECT_FALSE(platform().exists(form.edit));
}

TEST_F(Seam, TheCloseBoxAsksToCloseAndTheWindowStays) {
    const Form form = make_form(true);
    backend().click_close_box(form.window);
    backend().settle();
    EXPECT_EQ(events.count(Kind::close_request, form.window), 1) << events.summary();
    EXPECT_TRUE(platform().exists(form.window)) << "the platform never closes it itself";
    EXPECT_TRUE(platform().is_visible(form.window));
}

// Message boxes.

TEST_F(Seam, AMessageBoxReturnsTheButtonThatClosedIt) {
    const Form form = make_form(true);
    const struct {
        std::uint32_t style;
        BoxAnswer answer;
        BoxResult result;
    } cases[] = {
        {box_style::kTaskModal, BoxAnswer::ok, BoxResult::ok},
        {box_style::kTaskModal, BoxAnswer::enter, BoxResult::ok},
        {box_style::kTaskModal, BoxAnswer::space, BoxResult::ok},
        {box_style::kTaskModal, BoxAnswer::escape, BoxResult::ok},
        {box_style::kTaskModal, BoxAnswer::close, BoxResult::ok},
        {box_style::kTaskModal | 1, BoxAnswer::ok, BoxResult::ok},
        {box_style::kTaskModal | 1, BoxAnswer::escape, BoxResult::cancel},
        {box_style::kTaskModal | 1, BoxAnswer::close, BoxResult::cancel},
        {box_style::kTaskModal | 2, BoxAnswer::ok, BoxResult::abort},      // Abort, Retry, Ignore
        {box_style::kTaskModal | 3, BoxAnswer::escape, BoxResult::cancel}, // Yes, No, Cancel
        {box_style::kTaskModal | 4, BoxAnswer::space, BoxResult::yes},     // Yes, No
        {box_style::kTaskModal | 4 | 0x100, BoxAnswer::enter, BoxResult::no},     // No the default
        {box_style::kTaskModal | 5 | 0x100, BoxAnswer::enter, BoxResult::cancel}, // Retry, Cancel
        {box_style::kTaskModal | box_style::kIconStop, BoxAnswer::enter, BoxResult::ok},
        {box_style::kIconStop, BoxAnswer::ok, BoxResult::ok}, // the fatal error's box
    };
    for (const auto& each : cases) {
        SCOPED_TRACE("style " + std::to_string(each.style) + ", answer " +
                     std::to_string(static_cast<int>(each.answer)));
        backend().answer_next_box({{}, each.answer});
        EXPECT_EQ(
            platform().message_box(SystemWindow::none, "\xB2\xC2\xCA\xFD 42", "Seam", each.style),
            each.result);
        backend().settle();
    }
    EXPECT_TRUE(platform().exists(form.window));
}

TEST_F(Seam, ATaskModalBoxKeepsTheWindowFromTakingInput) {
    const Form form = make_form(true);
    backend().answer_next_box({{ClickControl{form.button}, PressKey{Key::tab, {}}}, BoxAnswer::ok});
    EXPECT_EQ(platform().message_box(SystemWindow::none, "x", "Seam", box_style::kTaskModal),
              BoxResult::ok);
    backend().settle();
    EXPECT_EQ(events.count(Kind::click), 0) << "a click on the window got through";
    EXPECT_EQ(events.count(Kind::key_down), 0) << "a key for the box reached the window";
    EXPECT_EQ(events.count(Kind::close_request), 0);
    EXPECT_TRUE(platform().is_enabled(form.window)) << "enabled again once the box has gone";

    backend().click(form.button);
    backend().settle();
    EXPECT_EQ(events.count(Kind::click, form.button), 1) << "the window takes input again";
}

TEST_F(Seam, ActivationIsReportedAroundABox) {
    const Form form = make_form(true);
    platform().set_focus(form.button);
    backend().settle();
    events.reports.clear();
    events.focus_on_activation = form.button;
    backend().answer_next_box({{}, BoxAnswer::enter});
    EXPECT_EQ(platform().message_box(SystemWindow::none, "x", "Seam", box_style::kTaskModal),
              BoxResult::ok);
    // The window lost the activation to the box, and said so while its focus was still there.
    ASSERT_GE(events.count(Kind::deactivated, form.window), 1) << events.summary();
    const auto first_deactivation =
        std::find_if(events.reports.begin(), events.reports.end(),
                     [](const Report& report) { return report.kind == Kind::deactivated; });
    EXPECT_EQ(first_deactivation->focus, form.button) << "focus() when the deactivation came";
    // Afterwards the system activates it again, or leaves no window active (the core then asks
    // for the activation itself).
    backend().settle();
    const Report* last_activation = events.last(Kind::activated);
    const bool activated_again = last_activation != nullptr &&
                                 last_activation->window == form.window &&
                                 events.reports.back().kind != Kind::deactivated;
    EXPECT_TRUE(activated_again || !platform().any_window_active()) << events.summary();
    if (!activated_again) {
        platform().activate(form.window);
        backend().settle();
        EXPECT_EQ(events.last(Kind::activated)->window, form.window) << events.summary();
    }
    EXPECT_EQ(platform().focus(), form.button);
}

// The message loop.

TEST_F(Seam, AQuitEndsAnOpenBoxAndWaitsForTheLoop) {
    const Form form = make_form(true);
    // The box returns without the player's answer; what it says then counts for nothing.
    backend().answer_next_box({{PostQuit{7}}, BoxAnswer::ok});
    (void)platform().message_box(SystemWindow::none, "x", "Seam", box_style::kTaskModal);
    platform().dispatch_pending();
    EXPECT_EQ(platform().run_loop(), 7) << "the quit stays for the loop";
    EXPECT_TRUE(platform().exists(form.window));
}

TEST_F(Seam, DispatchPendingLeavesAQuitForTheLoop) {
    const Form form = make_form(true);
    platform().post_quit(3);
    platform().dispatch_pending();
    platform().dispatch_pending();
    EXPECT_EQ(platform().run_loop(), 3);
    platform().post_quit(0);
    EXPECT_EQ(platform().run_loop(), 0) << "each quit ends one loop";
    EXPECT_TRUE(platform().exists(form.window));
}

TEST_F(Seam, TheScreenHasASize) {
    const Size screen = platform().screen_size();
    EXPECT_GT(screen.width, 0);
    EXPECT_GT(screen.height, 0);
}

} // namespace
} // namespace dravelo::seam
